/*
 * Finds the on-disk spelling of a DOS-style name by resolving its directory part first and then
 * looking up the last component there. Resolve and Matches share ResolveDirectory and FindEntry,
 * which prefer what is cached, then try the exact spelling, and read a directory only as a last
 * resort. Resolved directories hold pointers into the cached listings, so they are dropped
 * whenever listings may be erased. Creates and removals have to be reported through the Note
 * methods, or later lookups answer from stale entries.
 */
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

// The backward scan never goes into the root. "dir/file" gives "dir" and "file", a bare "file"
// gives "." and "file", and a trailing separator as in "dir/" leaves the name empty.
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

// The dot is an ordinary character here, so "*.*" does not match a name without one. With "a*c"
// against "abcc", the star first takes "b", the first "c" matches too early, and the retry lets
// the star take "bc" so that the last "c" fits.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative matching with one back-tracking point: the last "*" seen.
  std::size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    // The star is tested before the literal comparison; otherwise a "*" in the name itself would
    // use it up as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldChar(pattern[p]) == FoldChar(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Mismatch after a star: let that star swallow one more character and try the rest of the
      // pattern again from there.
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
  // Runs one step past the end so that the last component is stored too; the size test comes first
  // and keeps the index in range.
  for (std::size_t i = 0; i <= dos_name.size(); ++i) {
    if (i == dos_name.size() || IsSeparator(dos_name[i])) {
      if (i > start) components.emplace_back(dos_name.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// A directory that could not be read is cached as well, as an unreadable listing, so it is not
// tried again until it is forgotten. The returned reference stays valid while other listings are
// added, since std::map does not move its elements.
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

std::optional<DosNameResolver::Entry> DosNameResolver::FindEntry(const std::string& host_dir, const Listing*& listing,
                                                                 const std::string& component) {
  // A listing already in memory answers both hits and misses without touching the disk, so it
  // takes precedence over the exact lookup.
  if (listing == nullptr) {
    const auto listed = listings_.find(ListingKey(host_dir));
    if (listed != listings_.end()) listing = &listed->second;
  }
  if (listing == nullptr) {
    // The exact spelling wins whenever it exists, so finding it needs no
    // listing of the directory.
    const std::string host_path = JoinHost(host_dir, component);
    auto known = exact_entries_.find(host_path);
    // Only hits are remembered here. A miss falls through to the full listing, which then answers
    // later questions about this directory.
    if (known == exact_entries_.end()) {
      if (const std::optional<EntryKind> kind = HostEntrySpelled(host_path)) {
        known = exact_entries_.emplace(host_path, *kind).first;
      }
    }
    if (known != exact_entries_.end()) return Entry{component, known->second};
    listing = &ListingOf(host_dir);
  }
  if (!listing->readable) return Entry{component, EntryKind::kUnknown};  // may be there; the caller tries it
  const auto found = listing->by_folded.find(FoldCase(component));
  if (found == listing->by_folded.end()) return std::nullopt;
  const auto exact = found->second.find(component);
  // With "README" and "Readme" on disk, "readme" gets "README", because "E" sorts before "e".
  // Taking begin() needs a non-empty inner map, which NoteRemoved preserves.
  const auto& [name, kind] = exact != found->second.end() ? *exact : *found->second.begin();
  return Entry{name, kind};
}

std::string DosNameResolver::ResolveComponents(const std::vector<std::string>& components, std::string host) {
  for (const std::string& component : components) {
    const Listing* listing = nullptr;
    std::optional<Entry> entry;
    // "." and ".." are passed on as they stand, leaving their meaning to the host.
    if (component != "." && component != "..") entry = FindEntry(host, listing, component);
    host = JoinHost(host, entry ? entry->name : component);
  }
  return host;
}

// The returned reference, and the pointer kept in last_directory_, survive later insertions into
// the unordered_map but not a clear, so they must not be used after a Note call or Forget.
DosNameResolver::ResolvedDirectory& DosNameResolver::ResolveDirectory(std::string_view dos_directory) {
  // Searches ask about one directory many times in a row.
  if (last_directory_ != nullptr && dos_directory == last_directory_->first) return last_directory_->second;
  const std::string key(dos_directory);
  auto found = resolved_directories_.find(key);
  if (found == resolved_directories_.end()) {
    // The root is split off first because SplitDosName drops empty components, which would turn a
    // rooted name into a relative one.
    const std::size_t root = HostRootLength(dos_directory);
    std::string host = ResolveComponents(SplitDosName(dos_directory.substr(root)), HostRoot(dos_directory.substr(0, root)));
    found = resolved_directories_.emplace(key, ResolvedDirectory{std::move(host)}).first;
  }
  last_directory_ = &*found;
  return found->second;
}

std::string DosNameResolver::Resolve(std::string_view dos_name) {
  const std::size_t last = LastComponentStart(dos_name);
  ResolvedDirectory& dir = ResolveDirectory(dos_name.substr(0, last));
  if (last == dos_name.size()) return dir.host;
  const std::string component(dos_name.substr(last));
  std::optional<Entry> entry;
  // dir.listing is passed by reference, so a listing that FindEntry finds or reads stays with the
  // resolved directory for the next lookup.
  if (component != "." && component != "..") entry = FindEntry(dir.host, dir.listing, component);
  return JoinHost(dir.host, entry ? entry->name : component);
}

std::vector<DosNameResolver::Match> DosNameResolver::Matches(std::string_view dos_pattern) {
  std::vector<Match> matches;
  const std::size_t last = LastComponentStart(dos_pattern);
  const std::string_view dos_directory = dos_pattern.substr(0, last);
  const std::string pattern(dos_pattern.substr(last));
  if (pattern.empty() || HasWildcard(dos_directory)) return matches;
  ResolvedDirectory& dir = ResolveDirectory(dos_directory);
  // Without a wildcard there is at most one result, and an exact spelling can be found without
  // listing the directory.
  if (!HasWildcard(pattern)) {
    if (const std::optional<Entry> entry = FindEntry(dir.host, dir.listing, pattern)) {
      matches.push_back({JoinHost(dir.host, entry->name), entry->kind});
    }
    return matches;
  }
  if (dir.listing == nullptr) dir.listing = &ListingOf(dir.host);
  const std::string& host_dir = dir.host;
  const Listing& listing = *dir.listing;
  // Only names that begin as the pattern does can match it; they stand
  // together in the folded order, so a directory of a hundred thousand
  // files costs a search through them for "QUOR3.005.bad*", not a look at
  // every name.
  const std::string prefix = FoldCase(std::string_view(pattern).substr(0, pattern.find_first_of("*?")));
  // The listing is walked in folded order, but results are due in byte order of the real names:
  // "a" folds before "B", yet "B" must come first. This second map sorts them again.
  std::map<std::string, EntryKind> names;
  // A pattern that starts with a wildcard has an empty prefix, so the walk then covers the whole
  // listing.
  for (auto it = listing.by_folded.lower_bound(prefix); it != listing.by_folded.end() && it->first.starts_with(prefix);
       ++it) {
    for (const auto& [name, kind] : it->second) {
      if (WildcardMatch(pattern, name)) names.emplace(name, kind);
    }
  }
  for (const auto& [name, kind] : names) matches.push_back({JoinHost(host_dir, name), kind});
  return matches;
}

void DosNameResolver::NoteCreated(const std::string& host_path, EntryKind kind) {
  const auto [dir, name] = SplitHostPath(host_path);
  auto parent = listings_.find(dir);
  // Only a listing already read is extended. Starting one here would make a directory look
  // complete with a single entry in it. For a bare name the directory is ".", the key ListingKey
  // uses for the current directory.
  if (parent != listings_.end() && parent->second.readable) parent->second.by_folded[FoldCase(name)][name] = kind;
  // A directory made now, or renamed to here, may have been cached as
  // missing, and so may the directories below it.
  ForgetListingsAt(host_path);
  // This has to follow ForgetListingsAt, which erases the same key.
  if (!host_path.empty()) exact_entries_[host_path] = kind;
}

void DosNameResolver::NoteRemoved(const std::string& host_path) {
  const auto [dir, name] = SplitHostPath(host_path);
  auto parent = listings_.find(dir);
  if (parent != listings_.end()) {
    auto& by_folded = parent->second.by_folded;
    const auto found = by_folded.find(FoldCase(name));
    if (found != by_folded.end()) {
      found->second.erase(name);
      // An empty group left behind would make FindEntry dereference begin() of an empty map.
      if (found->second.empty()) by_folded.erase(found);
    }
  }
  ForgetListingsAt(host_path);
}

void DosNameResolver::Forget() {
  // The listings and the resolved directories that point into them are cleared together; the count
  // of directory reads carries on.
  listings_.clear();
  exact_entries_.clear();
  resolved_directories_.clear();
  last_directory_ = nullptr;
}

namespace {

// Erases the key host_path and every key below it from a map ordered by
// host path.
template <typename Map>
void EraseAtAndBelow(Map& map, const std::string& host_path) {
  map.erase(host_path);
  // Entries below are found by the path with its separator, so for "a" the sibling "a-b" is kept
  // while "a/c" goes. Since "a-b" sorts between the two, the key itself is erased separately.
  const std::string below = JoinHostPath(host_path, "");
  auto first = map.lower_bound(below);
  auto last = first;
  while (last != map.end() && last->first.starts_with(below)) ++last;
  map.erase(first, last);
}

}  // namespace

void DosNameResolver::ForgetListingsAt(const std::string& host_path) {
  // Cleared before any listing is erased, and even for an empty path, because these entries may
  // point to listings about to go and any change can alter how a component resolves.
  resolved_directories_.clear();
  last_directory_ = nullptr;
  if (host_path.empty()) return;
  EraseAtAndBelow(listings_, host_path);
  EraseAtAndBelow(exact_entries_, host_path);
}

}  // namespace quoribbs
