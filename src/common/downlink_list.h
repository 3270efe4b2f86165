#pragma once

#include <string>
#include <vector>

#include "common/globals.h"

namespace quoribbs {

/// One system that hubs from this node: one line of ibbshub.cfg.
struct DownlinkEntry {
  std::string NodeCode;  // the last three characters of its game identifier
  std::string Address;   // zone:net/node
  std::string BbsName;
  std::string Flavour;  // "AHOLD" or "ACRASH"
};

/// Every entry of the downlink list HubConfigPath, in file order. Each node
/// code read is left in CurrentNodeId, so that a failure names the entry it
/// happened in; an entry cut short raises error 62.
std::vector<DownlinkEntry> ReadDownlinkList(Globals& g);

/// The entries that a downlink list's values make, four to an entry, in
/// file order; the values of an entry cut short at the end are left out.
std::vector<DownlinkEntry> DownlinkEntries(const std::vector<std::string>& values);

/// The entry as a line of the downlink list.
std::string DownlinkLine(const DownlinkEntry& entry);

/// ProgramDir + "IBBS\QQ" + RunSequence + code + ".DAT": the league score
/// file as it goes to one downlink.
std::string DownlinkLeagueCopy(const Globals& g, const std::string& node_code);
/// ProgramDir + "IBBS\QHOF" + code + ".DAT": the Hall of Fame file as it goes
/// to one downlink.
std::string DownlinkHofCopy(const Globals& g, const std::string& node_code);

}  // namespace quoribbs
