#pragma once

namespace quoribbs {

/// The pauses after progress lines, counted in clock ticks of 55 ms.
class Delay {
 public:
  virtual ~Delay() = default;
  /// Pauses for ticks (never negative) tick periods.
  virtual void Pause(int ticks) = 0;
};

class SleepDelay : public Delay {
 public:
  void Pause(int ticks) override;
};

}  // namespace quoribbs
