/*
 * Recognises the program's own temporary files and busy flags by name or content alone. Cleaning
 * up takes the directories from MatchingDirectories, searches each with TemporaryNamePattern, and
 * passes what is found through IsTemporaryName, because the pattern is looser than the real names.
 */
#include "platform/own_files.h"

#include <charconv>

namespace quoribbs {

bool IsTemporaryName(std::string_view name) {
  // With the prefix of 10 characters and 6 more, only names of exactly 16 pass.
  if (name.size() != kTemporaryPrefix.size() + kTemporarySuffixLength || !name.starts_with(kTemporaryPrefix)) {
    return false;
  }
  for (const char c : name.substr(kTemporaryPrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

std::string TemporaryNamePattern(std::string_view dir_name) {
  std::string pattern(dir_name);
  // An empty name gets no separator, which would turn the current directory into the root.
  if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  return pattern + std::string(kTemporaryPrefix) + std::string(kTemporarySuffixLength, '?');
}

std::vector<std::string> MatchingDirectories(DosNameResolver& resolver, std::string_view dir_name) {
  std::vector<std::string> dirs;
  if (dir_name.find_first_of("?*") == std::string_view::npos) {
    dirs.emplace_back(dir_name);
    return dirs;
  }
  for (DosNameResolver::Match& match : resolver.Matches(dir_name)) {
    if (match.kind == DosNameResolver::EntryKind::kDirectory) dirs.push_back(std::move(match.host_path));
  }
  return dirs;
}

std::optional<std::int64_t> FlagOwnerProcess(std::string_view mark, std::string_view host_line) {
  const std::size_t end = mark.find('\n');
  // Everything after the first newline must equal host_line, so a missing or additional line end
  // there already makes the flag unjudgeable.
  if (host_line.empty() || end == std::string_view::npos || mark.substr(end + 1) != host_line) return std::nullopt;
  const std::string_view digits = mark.substr(0, end);
  std::int64_t pid = 0;
  // "123" gives 123; "12x" stops at the x, so rest falls short of the end, and a number too large
  // for 64 bits sets failure.
  const auto [rest, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // Digits only: from_chars would take a sign.
  if (failure != std::errc{} || rest != digits.data() + digits.size() || digits.empty() || digits.front() == '-' ||
      pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace quoribbs
