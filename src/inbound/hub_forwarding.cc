#include "inbound/hub_forwarding.h"

#include <optional>
#include <string>
#include <vector>

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "mailer/file_attach.h"
#include "inbound/inbound.h"

namespace quoribbs {
namespace {

// What goes to every downlink, read once: each gets the same bytes. When
// those are the very bytes of the file they were read from, a copy is
// another link to that file where the file system allows it, and costs
// nothing however large the league.
struct Forwarded {
  std::optional<std::string> league;        // when a league score file came
  std::optional<std::string> hall_of_fame;  // when a Hall of Fame file came
  bool league_is_source = false;            // league holds ScoreSourceFile's bytes
  bool hall_of_fame_is_source = false;      // hall_of_fame holds LeagueHofPath's bytes
};

void WriteCopy(Globals& g, const std::string& copy, const std::string& bytes, bool bytes_are_source,
               const std::string& source) {
  if (bytes_are_source) {
    g.Host.Files.ReplaceWithCopyOf(copy, source);
  } else {
    g.Host.Files.Replace(copy, bytes);
  }
}

void ForwardToDownlink(Globals& g, const DownlinkEntry& entry, const Forwarded& files) {
  g.CurrentNodeId = entry.NodeCode;
  const NetworkAddress address = SplitNetworkAddress(entry.Address);
  if (files.league) {
    // The hub's own run number names the copy; every record goes on, with no
    // score filter. Made anew: never appended to an unsent copy.
    const std::string copy = DownlinkLeagueCopy(g, entry.NodeCode);
    g.LocationCode = 60;
    g.FileAccessed = g.ScoreSourceFile;
    WriteCopy(g, copy, *files.league, files.league_is_source, g.ScoreSourceFile);
    SendFileAttach(g, "Quorquest IBBS", copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
  const std::string hof_copy = DownlinkHofCopy(g, entry.NodeCode);
  if (files.hall_of_fame) {
    g.LocationCode = 62;
    g.FileAccessed = g.LeagueHofPath;
    WriteCopy(g, hof_copy, *files.hall_of_fame, files.hall_of_fame_is_source, g.LeagueHofPath);
  }
  // A copy left from an earlier run that the mailer has not taken yet is
  // offered again.
  if (FileExists(g, hof_copy)) {
    SendFileAttach(g, "Quorquest HOF File", hof_copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
}

Forwarded ReadForwardedFiles(Globals& g) {
  Forwarded files;
  if (FileExists(g, g.ScoreSourceFile)) {
    g.LocationCode = 59;
    g.FileAccessed = g.ScoreSourceFile;
    files.league = ScoreRecordsText(g, g.ScoreSourceFile, &files.league_is_source);
  }
  if (FileExists(g, g.LeagueHofPath)) {
    g.LocationCode = 61;
    g.FileAccessed = g.LeagueHofPath;
    files.hall_of_fame = HofRecordsText(g, g.LeagueHofPath, &files.hall_of_fame_is_source);
  }
  return files;
}

}  // namespace

void RunHubForwarding(Globals& g) {
  ShowProgressLine(g, "Performing Regional Hub Functions............");
  if (g.NodeCode == "001") {
    DeleteIfExists(g, g.ScoreSourceFile);
    return;
  }
  g.LocationCode = 56;
  g.FileAccessed = g.HubConfigPath;
  const std::vector<DownlinkEntry> downlinks = ReadDownlinkList(g);
  const Forwarded files = ReadForwardedFiles(g);
  for (const DownlinkEntry& entry : downlinks) ForwardToDownlink(g, entry, files);
  DeleteIfExists(g, g.LeagueHofPath);
  DeleteIfExists(g, g.ScoreSourceFile);
  ShowInboundComplete(g);
}

}  // namespace quoribbs
