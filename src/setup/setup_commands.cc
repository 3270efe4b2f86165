#include "setup/setup_commands.h"

#include "common/screen.h"

namespace quoribbs {

// The dialogs come with the next stage of the program; until then the word
// is recognised and says so.
void NodeSetup(Globals& g) { PrintLine(g, "SETUP is not available yet in this build of quoribbs."); }
void RunHubSetup(Globals& g) { PrintLine(g, "SETUPHUB is not available yet in this build of quoribbs."); }
void RemoveFiles(Globals& g) { PrintLine(g, "REMOVE is not available yet in this build of quoribbs."); }

}  // namespace quoribbs
