#include "inbound/hub_forwarding.h"

#include "common/common_routines.h"
#include "common/screen.h"

namespace quoribbs {

void RunHubForwarding(Globals& g) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Performing Regional Hub Functions............");
  DelayTicks(g, 18);
  if (g.NodeCode == "001") {
    if (FileExists(g, g.ScoreSourceFile)) g.Host.Files.Delete(g.ScoreSourceFile);
  }
}

}  // namespace quoribbs
