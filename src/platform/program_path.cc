/*
 * Finds where the running program lies, first from the way it was invoked, then from the kernel's
 * link to the executable.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quoribbs {

std::string HostProgramPath(const char* argv0) {
  const std::string_view invoked = argv0 == nullptr ? "" : argv0;
  // Without a slash the shell found the program through PATH, so argv0 does not say where.
  if (invoked.find('/') != std::string_view::npos) {
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(invoked), failure);
    if (!failure) return absolute.lexically_normal().string();
  }
  char buffer[4096];
  // readlink writes no terminating zero; the string is built from the length instead.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "";
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace quoribbs
