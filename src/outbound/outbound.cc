#include "outbound/outbound.h"

#include "common/screen.h"

namespace quoribbs {

void RunOutbound(Globals& g) { PrintLine(g, "OUTBOUND is not available yet in this build of quoribbs."); }

}  // namespace quoribbs
