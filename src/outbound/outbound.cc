/*
 * Runs the OUTBOUND steps in a fixed order, because later steps read, extend or send the files
 * that earlier ones leave behind.
 */
#include "outbound/outbound.h"

#include "common/common_routines.h"
#include "common/screen.h"
#include "outbound/coordinator.h"
#include "outbound/downlink_collection.h"
#include "outbound/hall_of_fame.h"
#include "outbound/hub_mail.h"
#include "outbound/score_collection.h"

namespace quoribbs {
namespace {

void ShowOutboundBanner(Globals& g) {
  ShowBanner(g, "                          Quorquest InterBBS Utility v1.0wc",
             "                                     OUTBOUND");
  ShowProgressLine(g, "Beginning Outbound Processing...........");
}

}  // namespace


void RunOutbound(Globals& g) {
  ShowOutboundBanner(g);
  RollOverMonth(g);
  // This deletes the previous score file, so it has to come before the downlinks' players are
  // added.
  BuildOutboundScoreFile(g);
  CheckHallOfFame(g);
  if (FileExists(g, g.HubConfigPath)) CollectDownlinkScores(g);
  // The code is compared as text: "1" would be treated as an ordinary node.
  if (g.NodeCode == "001") {
    RunCoordinatorFunctions(g);
  } else {
    MailToHub(g);
  }
}

}  // namespace quoribbs
