/*
 * Bundles the system's file access, console, clock and delay into one host for StartUp, whose
 * result becomes the exit status.
 */
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/program_path.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
  quoribbs::HostFileSystem files;
  quoribbs::TerminalConsole console;
  quoribbs::SystemClock clock;
  quoribbs::SleepDelay pauses;
  const quoribbs::Platform host{files, console, clock, pauses, quoribbs::HostProgramPath(argc > 0 ? argv[0] : nullptr)};
  // Skips the program name; with argc 0 the range is empty instead of starting past its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return static_cast<int>(quoribbs::StartUp(host, arguments));
}
