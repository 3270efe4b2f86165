#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quoribbs {

/// Turns DOS-style names ("/srv/bbs/IBBS\QQ7002.DAT", "ibbs\quoribbs.dat")
/// into host paths. There are no drive letters: a name that begins with a
/// separator starts at the root, any other at the current directory. "\" and "/" both separate
/// components, and every component is matched against what exists on disk
/// without regard to the case of A-Z: an exact match wins, otherwise the
/// first case-insensitive match in byte order. A component that does not
/// exist keeps the spelling given, so a new file gets the case the program
/// spells.
///
/// A directory is listed only when a name asked for in it does not exist
/// spelt exactly as given, so that the directories on the way to the
/// program's own (the root, the home directory, ...) are passed through
/// with one lstat each, never read. Listings and the names found by lstat
/// are kept for the run and kept true by the program's own creates, deletes
/// and renames (reported through NoteCreated and NoteRemoved). Files that
/// other programs create during the run are not seen; a run is short and
/// the mailer and the game do not run beside it. What was found before a
/// wait (for another run to end) is dropped with Forget.
class DosNameResolver {
 public:
  /// What a directory entry is, as far as its listing tells.
  enum class EntryKind { kFile, kDirectory, kUnknown };  // kUnknown: ask stat (a link, say)

  struct Match {
    std::string host_path;
    EntryKind kind;
  };

  /// The host path that a DOS name reaches.
  std::string Resolve(std::string_view dos_name);

  /// The entries of the name's directory whose names match the last
  /// component, which may hold the wildcards "?" and "*"; byte order. Empty
  /// when the directory part holds a wildcard. In a directory that may be
  /// entered but not listed, a name that is not there comes back as
  /// kUnknown, for the caller to try.
  std::vector<Match> Matches(std::string_view dos_pattern);

  /// Keep the cached listings true after the program made or removed the
  /// entry at host_path.
  void NoteCreated(const std::string& host_path, EntryKind kind);
  void NoteRemoved(const std::string& host_path);

  /// Forgets every listing read so far: what other programs changed since
  /// is seen from the next question on.
  void Forget();

  /// How many directories have been read from disk; for tests and benchmarks.
  std::size_t directory_reads() const { return directory_reads_; }

 private:
  struct Listing {
    bool readable = false;
    // Every name, keyed by its folded (lower-case) spelling; each inner map
    // keeps the real spellings in byte order, so begin() is the one to use.
    std::map<std::string, std::map<std::string, EntryKind>> by_folded;
  };

  const Listing& ListingOf(const std::string& host_dir);
  struct ResolvedDirectory {
    std::string host;
    const Listing* listing = nullptr;  // once read; listings_ keeps it in place
  };
  struct Entry {
    std::string name;
    EntryKind kind;
  };
  // The entry of host_dir that component names: the exact spelling when it
  // exists, otherwise the first case-insensitive match; none when neither
  // is there. `listing` is host_dir's listing when known, and is set when
  // this has to read it.
  std::optional<Entry> FindEntry(const std::string& host_dir, const Listing*& listing, const std::string& component);
  // The host directory of everything before the last separator of a name
  // (that part included), with its listing, cached: a run asks about
  // thousands of names in the same few directories.
  ResolvedDirectory& ResolveDirectory(std::string_view dos_directory);
  std::string ResolveComponents(const std::vector<std::string>& components, std::string host);
  // Drops the cached listings of host_path and of every directory below it:
  // a directory made, removed or renamed there changes what all of them hold.
  void ForgetListingsAt(const std::string& host_path);

  // Ordered, so that the listings below a directory sit side by side.
  std::map<std::string, Listing> listings_;
  // Host paths found by lstat, spelt as asked, in directories not listed.
  std::map<std::string, EntryKind> exact_entries_;
  // Dropped whole on every change the program makes: any new entry may be
  // a better match for a component of some directory.
  std::unordered_map<std::string, ResolvedDirectory> resolved_directories_;
  std::pair<const std::string, ResolvedDirectory>* last_directory_ = nullptr;
  std::size_t directory_reads_ = 0;
};

/// The ASCII lower-case form of a name; other bytes are left alone.
std::string FoldCase(std::string_view name);

/// DOS wildcard match of one name component, ignoring the case of A-Z:
/// "?" matches one character, "*" any run of characters.
bool WildcardMatch(std::string_view pattern, std::string_view name);

/// A host path split at its last separator: the directory ("." when there is
/// none, the root when that is all) and the last component.
struct HostPathParts {
  std::string dir;
  std::string name;
};
HostPathParts SplitHostPath(const std::string& host_path);

/// Splits a name at every "\" and "/", dropping empty components.
std::vector<std::string> SplitDosName(std::string_view dos_name);

}  // namespace quoribbs
