#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace quoribbs {

// How the file systems of every host know the program's own files on the
// disk: the temporary files of its writes, and the busy flags it makes.

/// A temporary file is named this prefix and kTemporarySuffixLength letters
/// or digits, always in these cases: a name that differs only in case is
/// some other program's.
inline constexpr std::string_view kTemporaryPrefix = ".quoribbs-";
inline constexpr std::size_t kTemporarySuffixLength = 6;

/// Whether a file's name (no directory) is one a temporary file gets.
bool IsTemporaryName(std::string_view name);

/// The DOS pattern that finds the temporary files in a directory, whatever
/// their case, to be sorted with IsTemporaryName.
std::string TemporaryNamePattern(std::string_view dir_name);

/// The directories a name reaches whose last component may hold "?" and
/// "*": those the resolver lists as directories; a name without wildcards
/// as it is, for its operations to try.
std::vector<std::string> MatchingDirectories(DosNameResolver& resolver, std::string_view dir_name);

/// No busy flag of the program's is larger: a process id and a host's name.
inline constexpr std::size_t kLargestFlag = 512;

/// The process id a busy flag names, when its content is exactly a process
/// id in decimal on a line and then host_line, this host's own line; nothing
/// for anything else, and for an empty host_line.
std::optional<std::int64_t> FlagOwnerProcess(std::string_view mark, std::string_view host_line);

}  // namespace quoribbs
