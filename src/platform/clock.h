#pragma once

#include <string>

namespace quoribbs {

/// The local date and time as the program shows and logs them.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Ten characters, mm-dd-yyyy with leading zeros.
  virtual std::string DateText() = 0;
  /// Eight characters, hh:mm:ss on a 24-hour clock.
  virtual std::string TimeText() = 0;
};

class SystemClock : public Clock {
 public:
  std::string DateText() override;
  std::string TimeText() override;
};

}  // namespace quoribbs
