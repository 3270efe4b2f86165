/*
 * The POSIX side of what the name resolver asks of its host: splitting off and joining paths, and
 * telling what a directory holds. Entry kinds come either from a listing or from lstat on one
 * path, and both give kUnknown for whatever is neither a regular file nor a directory.
 */
#include "platform/host_paths.h"

#include <dirent.h>
#include <sys/stat.h>

namespace quoribbs {
namespace {

DosNameResolver::EntryKind KindOf(unsigned char d_type) {
  switch (d_type) {
    case DT_REG:
      return DosNameResolver::EntryKind::kFile;
    case DT_DIR:
      return DosNameResolver::EntryKind::kDirectory;
    // Links land here, and so does DT_UNKNOWN, which some file systems report for every entry;
    // kUnknown therefore does not rule out a regular file.
    default:
      return DosNameResolver::EntryKind::kUnknown;
  }
}

}  // namespace

bool IsHostSeparator(char c) { return c == '/'; }

// Both slashes count, as names come in DOS style: "\games" gives 1, "games" and "" give 0.
std::size_t HostRootLength(std::string_view name) {
  return !name.empty() && (name.front() == '\\' || name.front() == '/') ? 1 : 0;
}

std::string HostRoot(std::string_view root) { return root.empty() ? "" : "/"; }

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// A case-sensitive host: an entry found has the spelling asked for.
std::optional<DosNameResolver::EntryKind> HostEntrySpelled(const std::string& host_path) {
  struct stat info {};
  if (::lstat(host_path.c_str(), &info) != 0) return std::nullopt;
  if (S_ISREG(info.st_mode)) return DosNameResolver::EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return DosNameResolver::EntryKind::kDirectory;
  return DosNameResolver::EntryKind::kUnknown;
}

bool ListHostDirectory(const std::string& dir, std::vector<std::pair<std::string, DosNameResolver::EntryKind>>& entries) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = readdir(listing)) {
    // Copied at once, since the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.emplace_back(name, KindOf(entry->d_type));
  }
  closedir(listing);
  return true;
}

}  // namespace quoribbs
