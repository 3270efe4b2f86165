/*
 * Builds CHECK's report on the senders of received league files and answers yes or no for a single
 * file. Both rest on SenderRefusal, whose empty answer means that the file is taken. CheckSenders
 * reports first whether senders are checked at all, then what hinders recording them, then the
 * waiting files that would be refused.
 */
#include "shell/sender_check.h"

#include "common/received_files.h"
#include "common/sender_register.h"

namespace quoribbs {
namespace {

// Adds a problem line for each refused version of the file and nothing for an accepted one.
void CheckWaiting(Globals& g, std::vector<SenderCheckLine>& lines, const std::string& name,
                  const std::string& owner_address) {
  for (const std::string& version : ReceivedVersions(g, name)) {
    const std::string refusal = SenderRefusal(g, version, owner_address);
    if (refusal.empty()) continue;
    lines.push_back({true, g.Host.Files.HostPath(version) + ": " + refusal + "; the next run sets it aside unread"});
  }
}

}  // namespace

bool RefusesSender(Globals& g, const std::string& received, const std::string& owner_address) {
  return !SenderRefusal(g, received, owner_address).empty();
}

std::vector<SenderCheckLine> CheckSenders(Globals& g, const std::vector<DownlinkEntry>& downlinks,
                                          bool takes_hub_files) {
  const std::string dir = g.Host.Files.HostPath(SenderRegisterDir(g));
  // Without a register the answer is this one line, which is no problem; neither the directories
  // nor the waiting files are looked at.
  if (!ChecksSenders(g)) {
    return {{false, "league files are taken from any sender: there is no sender register " + dir}};
  }
  std::vector<SenderCheckLine> lines{{false, "league files are taken only from their owners (sender register " +
                                                 dir + ")"}};
  if (!g.Host.Files.CheckDirectory(SenderRegisterDir(g)).writable) {
    lines.push_back({true, "the sender register " + dir +
                               " cannot be written: the mailer's RECEIVED cannot record who sent a file, and "
                               "every league file is refused"});
  }
  const std::string inbound = g.Host.Files.HostPath(g.InboundDir);
  if (!MailerPassesPath(inbound)) {
    lines.push_back({true, "the inbound directory's path " + inbound +
                               " holds characters other than letters, digits and ._-:/@\\ : binkd runs no "
                               "command for a file stored there, and every league file is refused as one "
                               "whose sender is not known"});
  }
  if (takes_hub_files) {
    // Counting down from 99 to 1 lists a higher run number before a lower one.
    for (int run = 99; run >= 1; --run) CheckWaiting(g, lines, ReceivedLeagueScorePath(g, run), g.HubAddress);
    CheckWaiting(g, lines, ReceivedHofPath(g), g.HubAddress);
  }
  // A downlink's files are measured against the address in its own entry, not against the hub's.
  for (const DownlinkEntry& entry : downlinks) {
    for (int run = 99; run >= 1; --run) {
      CheckWaiting(g, lines, ReceivedDownlinkScorePath(g, entry.NodeCode, run), entry.Address);
    }
    CheckWaiting(g, lines, ReceivedDownlinkWinnersPath(g, entry.NodeCode), entry.Address);
  }
  return lines;
}

}  // namespace quoribbs
