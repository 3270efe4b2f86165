// ibbs.cfg is typed by the operator or written by SETUP, qquor.cfg by the
// game; either may be damaged or hand-edited, and every configured command
// starts by loading both and deriving the node's identity from them.
//
// The input holds both files: ibbs.cfg up to its first NUL byte, qquor.cfg
// after it. Without a NUL byte both files get the whole input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_host.h"
#include "platform/trap_error.h"
#include "shell/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view node_config = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view game_config = split == std::string_view::npos ? input : input.substr(split + 1);
  quoribbs::fuzz::WriteProgramFile("ibbs.cfg", node_config);
  quoribbs::fuzz::WriteProgramFile("qquor.cfg", game_config);

  quoribbs::fuzz::FuzzHost host;
  quoribbs::Globals g = host.NewGlobals();
  try {
    // Both files are there, so neither loader may report one missing.
    if (!quoribbs::LoadNodeConfig(g)) __builtin_trap();
    if (!quoribbs::LoadGameConfig(g)) __builtin_trap();
  } catch (const quoribbs::TrapError&) {
    return 0;  // bad input: a file cut short, a value that can never work
  }
  // What the loaders took can always be made into the node's identity.
  try {
    quoribbs::DeriveIdentity(g);
  } catch (const quoribbs::TrapError&) {
    __builtin_trap();
  }
  if (g.NodeCode.size() != 3) __builtin_trap();
  return 0;
}
