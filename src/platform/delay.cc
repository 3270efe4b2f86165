#include "platform/delay.h"

#include <chrono>
#include <thread>

#include "platform/interruption.h"

namespace quoribbs {

void SleepDelay::Pause(int ticks) {
  // Tick by tick, so that a run asked to stop during a long wait (for a
  // busy flag, for another run) stops within one.
  for (int tick = 0; tick < ticks && !InterruptionPending(); ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(55));
  }
  StopIfInterrupted();
}

}  // namespace quoribbs
