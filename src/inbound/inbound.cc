#include "inbound/inbound.h"

#include "common/screen.h"

namespace quoribbs {

void RunInbound(Globals& g) { PrintLine(g, "INBOUND is not available yet in this build of quoribbs."); }

}  // namespace quoribbs
