/*
 * Offers up to two files to the mailer, each only if it exists at this point, so a run that left
 * neither sends nothing to the hub.
 */
#include "outbound/hub_mail.h"

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/screen.h"
#include "mailer/file_attach.h"

namespace quoribbs {

void MailToHub(Globals& g) {
  ShowProgressLine(g, "Preparing Outbound Mail.............");
  if (FileExists(g, g.OutboundScorePath)) {
    SendFileAttach(g, "Quorquest IBBS", g.OutboundScorePath, g.HubZone, g.HubNet, g.HubNode, g.HubFlavour);
  }
  // Day 3 still passes and day 4 does not, even when the data file remains on disk.
  if (TextToInt16(g.CurrentDay) < 4 && FileExists(g, g.HofDataPath)) {
    SendFileAttach(g, "Quorquest HOF Data", g.HofDataPath, g.HubZone, g.HubNet, g.HubNode, g.HubFlavour);
  }
}

}  // namespace quoribbs
