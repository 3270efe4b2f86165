#include "platform/dos_names.h"

#include "platform/host_paths.h"

namespace quoribbs {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string JoinHost(const std::string& dir, const std::string& name) { return JoinHostPath(dir, name); }

// The directory to list for a path built so far; "" is the current directory.
std::string ListingKey(const std::string& host_dir) { return host_dir.empty() ? "." : host_dir; }

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Where the last component of a DOS name begins.
std::size_t LastComponentStart(std::string_view dos_name) {
  const std::size_t separator = dos_name.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

HostPathParts SplitHostPath(const std::string& host_path) {
  const std::size_t root = HostRootLength(host_path);
  std::size_t slash = host_path.size();
  while (slash > root && !IsHostSeparator(host_path[slash - 1])) --slash;
  if (slash == 0) return {".", host_path};
  if (slash == root) return {host_path.substr(0, root), host_path.substr(root)};
  return {host_path.substr(0, slash - 1), host_path.substr(slash)};
}

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative matching with one back-tracking point: the last "*" seen.
  std::size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldChar(pattern[p]) == FoldChar(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> SplitDosName(std::string_view dos_name) {
  std::vector<std::string> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= dos_name.size(); ++i) {
    if (i == dos_name.size() || IsSeparator(dos_name[i])) {
      if (i > start) components.emplace_back(dos_name.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

const DosNameResolver::Listing& DosNameResolver::ListingOf(const std::string& host_dir) {
  const std::string key = ListingKey(host_dir);
  auto found = listings_.find(key);
  if (found != listings_.end()) return found->second;

  Listing listing;
  ++directory_reads_;
  std::vector<std::pair<std::string, EntryKind>> entries;
  if (ListHostDirectory(key, entries)) {
    listing.readable = true;
    for (auto& [name, kind] : entries) listing.by_folded[FoldCase(name)].emplace(std::move(name), kind);
  }
  return listings_.emplace(key, std::move(listing)).first->second;
}

std::string DosNameResolver::MatchComponent(const std::string& host_dir, const std::string& component) {
  return MatchIn(ListingOf(host_dir), component);
}

std::string DosNameResolver::MatchIn(const Listing& listing, const std::string& component) {
  if (component == "." || component == "..") return component;
  const auto found = listing.by_folded.find(FoldCase(component));
  if (found == listing.by_folded.end()) return component;
  if (found->second.count(component) != 0) return component;
  return found->second.begin()->first;
}

std::string DosNameResolver::ResolveComponents(const std::vector<std::string>& components, std::string host) {
  for (const std::string& component : components) host = JoinHost(host, MatchComponent(host, component));
  return host;
}

const DosNameResolver::ResolvedDirectory& DosNameResolver::ResolveDirectory(std::string_view dos_directory) {
  // Searches ask about one directory many times in a row.
  if (last_directory_ != nullptr && dos_directory == last_directory_->first) return last_directory_->second;
  const std::string key(dos_directory);
  auto found = resolved_directories_.find(key);
  if (found == resolved_directories_.end()) {
    const std::size_t root = HostRootLength(dos_directory);
    std::string host = ResolveComponents(SplitDosName(dos_directory.substr(root)), HostRoot(dos_directory.substr(0, root)));
    const Listing* listing = &ListingOf(host);
    found = resolved_directories_.emplace(key, ResolvedDirectory{std::move(host), listing}).first;
  }
  last_directory_ = &*found;
  return found->second;
}

std::string DosNameResolver::Resolve(std::string_view dos_name) {
  const std::size_t last = LastComponentStart(dos_name);
  const ResolvedDirectory& dir = ResolveDirectory(dos_name.substr(0, last));
  if (last == dos_name.size()) return dir.host;
  return JoinHost(dir.host, MatchIn(*dir.listing, std::string(dos_name.substr(last))));
}

std::vector<DosNameResolver::Match> DosNameResolver::Matches(std::string_view dos_pattern) {
  std::vector<Match> matches;
  const std::size_t last = LastComponentStart(dos_pattern);
  const std::string_view dos_directory = dos_pattern.substr(0, last);
  const std::string pattern(dos_pattern.substr(last));
  if (pattern.empty() || HasWildcard(dos_directory)) return matches;
  const ResolvedDirectory& dir = ResolveDirectory(dos_directory);
  const std::string& host_dir = dir.host;
  const Listing& listing = *dir.listing;
  if (!HasWildcard(pattern)) {
    if (!listing.readable) {
      // A directory we may enter but not list: the name can still be tried.
      matches.push_back({JoinHost(host_dir, pattern), EntryKind::kUnknown});
      return matches;
    }
    const auto found = listing.by_folded.find(FoldCase(pattern));
    if (found == listing.by_folded.end()) return matches;
    const auto exact = found->second.find(pattern);
    const auto& [name, kind] = exact != found->second.end() ? *exact : *found->second.begin();
    matches.push_back({JoinHost(host_dir, name), kind});
    return matches;
  }
  std::map<std::string, EntryKind> names;
  for (const auto& [folded, spellings] : listing.by_folded) {
    for (const auto& [name, kind] : spellings) {
      if (WildcardMatch(pattern, name)) names.emplace(name, kind);
    }
  }
  for (const auto& [name, kind] : names) matches.push_back({JoinHost(host_dir, name), kind});
  return matches;
}

void DosNameResolver::NoteCreated(const std::string& host_path, EntryKind kind) {
  const auto [dir, name] = SplitHostPath(host_path);
  auto parent = listings_.find(dir);
  if (parent != listings_.end() && parent->second.readable) parent->second.by_folded[FoldCase(name)][name] = kind;
  // A directory made now, or renamed to here, may have been cached as
  // missing, and so may the directories below it.
  ForgetListingsAt(host_path);
}

void DosNameResolver::NoteRemoved(const std::string& host_path) {
  const auto [dir, name] = SplitHostPath(host_path);
  auto parent = listings_.find(dir);
  if (parent != listings_.end()) {
    auto& by_folded = parent->second.by_folded;
    const auto found = by_folded.find(FoldCase(name));
    if (found != by_folded.end()) {
      found->second.erase(name);
      if (found->second.empty()) by_folded.erase(found);
    }
  }
  ForgetListingsAt(host_path);
}

void DosNameResolver::Forget() {
  listings_.clear();
  resolved_directories_.clear();
  last_directory_ = nullptr;
}

void DosNameResolver::ForgetListingsAt(const std::string& host_path) {
  resolved_directories_.clear();
  last_directory_ = nullptr;
  if (host_path.empty()) return;
  listings_.erase(host_path);
  const std::string below = JoinHostPath(host_path, "");
  auto first = listings_.lower_bound(below);
  auto last = first;
  while (last != listings_.end() && last->first.starts_with(below)) ++last;
  listings_.erase(first, last);
}

}  // namespace quoribbs
