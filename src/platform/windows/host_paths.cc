#include "platform/host_paths.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace quoribbs {
namespace {

bool IsSlash(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

DosNameResolver::EntryKind KindOf(DWORD attributes) {
  // A link or junction may lead anywhere; the caller asks the path itself.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return DosNameResolver::EntryKind::kUnknown;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return DosNameResolver::EntryKind::kDirectory;
  return DosNameResolver::EntryKind::kFile;
}

}  // namespace

// Windows takes "/" too, but the paths we hand on (a message's file attach,
// the log) are written the way a Windows sysop and mailer expect: with "\".
bool IsHostSeparator(char c) { return IsSlash(c); }

std::size_t HostRootLength(std::string_view name) {
  if (name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':') {
    return name.size() >= 3 && IsSlash(name[2]) ? 3 : 2;  // "C:\" or drive-relative "C:"
  }
  if (name.size() >= 2 && IsSlash(name[0]) && IsSlash(name[1])) {
    // "\\server\share\": the share is part of the root, and so is a device
    // path's "\\?\" or "\\.\" with what follows up to the next separator.
    std::size_t end = 2;
    for (int part = 0; part < 2; ++part) {
      while (end < name.size() && !IsSlash(name[end])) ++end;
      if (end < name.size()) ++end;
    }
    return end;
  }
  return !name.empty() && IsSlash(name.front()) ? 1 : 0;
}

std::string HostRoot(std::string_view root) {
  std::string host(root);
  for (char& c : host) {
    if (c == '/') c = '\\';
  }
  return host;
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // After "C:\" no separator is needed; after a drive-relative "C:" none may
  // be added.
  if (IsSlash(dir.back()) || (dir.size() == 2 && dir[1] == ':')) return dir + name;
  return dir + "\\" + name;
}

// Windows finds a name whatever its case; the entry counts only when the
// disk spells it as asked, otherwise the listing chooses the spelling.
std::optional<DosNameResolver::EntryKind> HostEntrySpelled(const std::string& host_path) {
  const std::string name = SplitHostPath(host_path).name;
  const std::optional<std::wstring> wide = WideText(host_path);
  if (name.empty() || name.find_first_of("*?") != std::string::npos || !wide) return std::nullopt;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  if (Utf8Text(found.cFileName) != name) return std::nullopt;
  return KindOf(found.dwFileAttributes);
}

bool ListHostDirectory(const std::string& dir, std::vector<std::pair<std::string, DosNameResolver::EntryKind>>& entries) {
  const std::optional<std::wstring> wide = WideText(JoinHostPath(dir, "*"));
  if (!wide) return false;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  // Only an empty root has not even "." to list.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.emplace_back(Utf8Text(name), KindOf(found.dwFileAttributes));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

}  // namespace quoribbs
