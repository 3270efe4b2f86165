#include "inbound/hub_forwarding.h"

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "fidomsg/stored_message.h"
#include "inbound/inbound.h"

namespace quoribbs {
namespace {

void ForwardToDownlink(Globals& g, const DownlinkEntry& entry) {
  g.CurrentNodeId = entry.NodeCode;
  const NetworkAddress address = SplitNetworkAddress(entry.Address);
  if (FileExists(g, g.ScoreSourceFile)) {
    // The hub's own run number names the copy; every record goes on, with no
    // score filter.
    const std::string copy = DownlinkLeagueCopy(g, entry.NodeCode);
    g.LocationCode = 59;
    g.FileAccessed = g.ScoreSourceFile;
    CopyScoreRecords(g, g.ScoreSourceFile, copy, 60);
    SendFileAttach(g, "Quorquest IBBS", copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
  const std::string hof_copy = DownlinkHofCopy(g, entry.NodeCode);
  if (FileExists(g, g.LeagueHofPath)) {
    g.LocationCode = 61;
    g.FileAccessed = g.LeagueHofPath;
    CopyHofRecords(g, g.LeagueHofPath, hof_copy, 62);
  }
  // A copy left from an earlier run that the mailer has not taken yet is
  // offered again.
  if (FileExists(g, hof_copy)) {
    SendFileAttach(g, "Quorquest HOF File", hof_copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
}

}  // namespace

void RunHubForwarding(Globals& g) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Performing Regional Hub Functions............");
  DelayTicks(g, 18);
  if (g.NodeCode == "001") {
    DeleteIfExists(g, g.ScoreSourceFile);
    return;
  }
  g.LocationCode = 56;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) ForwardToDownlink(g, entry);
  DeleteIfExists(g, g.LeagueHofPath);
  DeleteIfExists(g, g.ScoreSourceFile);
  ShowInboundComplete(g);
}

}  // namespace quoribbs
