#pragma once

// The host a benchmark's runs get: the real clock and pauses, and a console
// that nothing is shown on.

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"

namespace quoribbs::bench {

class SilentConsole : public Console {
 public:
  void ClearScreen() override {}
  void SetColour(int, int) override {}
  void Write(std::string_view) override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  void WriteError(std::string_view) override {}
};

struct Host {
  SilentConsole console;
  SystemClock clock;
  SleepDelay pauses;
};

}  // namespace quoribbs::bench
