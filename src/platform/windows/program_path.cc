#include <windows.h>

#include "platform/program_path.h"
#include "platform/windows/wide_text.h"

namespace quoribbs {

// Windows always knows the full path of the .exe, whatever the command line
// said; argv[0] may be a bare "quoribbs" found on the PATH.
std::string HostProgramPath(const char*) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return Utf8Text(path);
    }
    if (path.size() >= 32768) return "";
    path.resize(path.size() * 2);
  }
}

}  // namespace quoribbs
