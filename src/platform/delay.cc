#include "platform/delay.h"

#include <chrono>
#include <thread>

namespace quoribbs {

void SleepDelay::Pause(int ticks) {
  if (ticks > 0) std::this_thread::sleep_for(std::chrono::milliseconds(55) * ticks);
}

}  // namespace quoribbs
