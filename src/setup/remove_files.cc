#include "setup/remove_files.h"

#include <string>

#include "common/common_routines.h"
#include "common/screen.h"

namespace quoribbs {

void RemoveFiles(Globals& g) {
  ClearScreen(g);
  SetColour(g, colour::kYellow);
  PrintLine(g);
  PrintLine(g);
  if (!AnswerIs(PromptLine(g, "Are you sure you wish to remove all InterBBS data files? (Y)es, (N)o "), 'Y')) return;
  const std::string dir = ProgramDirectory(g);
  // The scores page goes with the scores bulletin it shows; the Hall of Fame
  // stays, in both forms.
  for (const char* name : {"ibbs.cfg", "ibbshub.cfg", "quoribbs.ANS", "quoribbs.html"}) {
    const std::string path = dir + name;
    DeleteIfExists(g, path);
  }
}

}  // namespace quoribbs
