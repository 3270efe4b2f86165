// A hub's downlink list, ibbshub.cfg, is kept by SETUPHUB but may be edited
// by hand; OUTBOUND and INBOUND read it and split every entry's address for
// the netmail they send.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/downlink_list.h"
#include "common/network_address.h"
#include "fuzz_host.h"
#include "platform/trap_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quoribbs::fuzz::WriteProgramFile("ibbshub.cfg", std::string_view(reinterpret_cast<const char*>(data), size));

  quoribbs::fuzz::FuzzHost host;
  quoribbs::Globals g = host.NewGlobals();
  std::vector<quoribbs::DownlinkEntry> entries;
  try {
    entries = quoribbs::ReadDownlinkList(g);
  } catch (const quoribbs::TrapError&) {
    return 0;  // bad input: an entry cut short
  }
  if (entries.size() > size) __builtin_trap();  // every entry takes bytes
  for (const quoribbs::DownlinkEntry& entry : entries) {
    try {
      quoribbs::SplitNetworkAddress(entry.Address);
    } catch (const quoribbs::TrapError&) {
      // Bad input: an address without ":" or "/", a part beyond 16 bits.
    }
  }
  return 0;
}
