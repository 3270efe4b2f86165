#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"

namespace quoribbs {

/// Everything the program takes from its host. main wires the real ones;
/// tests wire a temporary directory, a fixed clock, a delay that only counts
/// and a scripted console.
struct Platform {
  FileSystem& Files;
  Console& Screen;
  Clock& Time;
  Delay& Pauses;
  /// Full host path of the running program; its directory is ProgramDir.
  std::string ProgramPath;
};

}  // namespace quoribbs
