// A hub's downlink list, ibbshub.cfg, is kept by SETUPHUB but may be edited
// by hand; OUTBOUND and INBOUND read it and split every entry's address for
// the netmail they send.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_check.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "fuzz_host.h"
#include "platform/trap_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quoribbs::fuzz::WriteProgramFile("ibbshub.cfg", input);

  quoribbs::fuzz::FuzzHost host;
  quoribbs::Globals g = host.NewGlobals();
  // The loader's check: a list it passes is one every reader can use.
  bool sound = true;
  quoribbs::FindDownlinkListProblems(g, g.HubConfigPath, [&](const quoribbs::ConfigProblem&) { return sound = false; });
  std::vector<quoribbs::DownlinkEntry> entries;
  try {
    entries = quoribbs::ReadDownlinkList(g);
  } catch (const quoribbs::TrapError&) {
    if (sound) __builtin_trap();
    return 0;  // bad input: an entry cut short
  }
  if (entries.size() > size) __builtin_trap();  // every entry takes bytes
  for (const quoribbs::DownlinkEntry& entry : entries) {
    if (sound && !quoribbs::ParseNetworkAddress(entry.Address)) __builtin_trap();
  }
  return 0;
}
