/*
 * Turns the downlink list into entries of four values and back into lines, and builds the names of
 * the files sent to each downlink. ReadDownlinkList reads the file itself, while DownlinkEntries
 * groups values that are already split.
 */
#include "common/downlink_list.h"

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/record_line.h"

namespace quoribbs {

std::vector<DownlinkEntry> ReadDownlinkList(Globals& g) {
  FieldReader list(g.Host.Files.Read(g.HubConfigPath));
  std::vector<DownlinkEntry> entries;
  while (!list.AtEnd()) {
    DownlinkEntry entry;
    entry.NodeCode = list.ReadText();
    // Set before the other three reads, since any of them may raise the error that has to name
    // this entry.
    g.CurrentNodeId = entry.NodeCode;
    entry.Address = list.ReadText();
    entry.BbsName = list.ReadText();
    entry.Flavour = list.ReadText();
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<DownlinkEntry> DownlinkEntries(const std::vector<std::string>& values) {
  std::vector<DownlinkEntry> entries;
  constexpr std::size_t kValuesPerEntry = 4;
  // With ten values, i takes 0 and 4; at 8 the test 12 <= 10 fails and the last two are left out.
  for (std::size_t i = 0; i + kValuesPerEntry <= values.size(); i += kValuesPerEntry) {
    entries.push_back({values[i], values[i + 1], values[i + 2], values[i + 3]});
  }
  return entries;
}

std::string DownlinkLine(const DownlinkEntry& entry) {
  return QuotedRecordLine({entry.NodeCode, entry.Address, entry.BbsName, entry.Flavour});
}

std::string DownlinkLeagueCopy(const Globals& g, const std::string& node_code) {
  return ProgramDirectory(g) + "IBBS\\QQ" + IntToText(g.RunSequence) + node_code + ".DAT";
}

std::string DownlinkHofCopy(const Globals& g, const std::string& node_code) {
  return ProgramDirectory(g) + "IBBS\\QHOF" + node_code + ".DAT";
}

}  // namespace quoribbs
