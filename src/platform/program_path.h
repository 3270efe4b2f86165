#pragma once

#include <string>

namespace quoribbs {

/// The full host path of the running program as the operator invoked it:
/// argv[0] when it names a path (so a symbolic link placed in the game's
/// directory makes that directory the program's), made absolute without
/// following links; otherwise the executable the kernel reports. Empty when
/// neither can be had.
std::string HostProgramPath(const char* argv0);

}  // namespace quoribbs
