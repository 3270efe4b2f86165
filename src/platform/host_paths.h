#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_names.h"

namespace quoribbs {

/// What the resolver needs to know of the host's own path syntax and
/// directories; one implementation per platform, chosen at build time.

/// Whether c separates path components in a host path.
bool IsHostSeparator(char c);

/// How many leading characters of a name are its root, which the resolver
/// takes as it stands: a leading separator on POSIX; on Windows also a drive
/// ("C:\", "C:") or a share ("\\server\share\"). 0 for a relative name.
std::size_t HostRootLength(std::string_view name);

/// The root of a name in the host's own spelling.
std::string HostRoot(std::string_view root);

/// The host path of name inside dir; an empty dir is the current directory.
std::string JoinHostPath(const std::string& dir, const std::string& name);

/// What is at host_path under exactly that spelling, without following a
/// link there (a link is kUnknown, as a listing would tell); nothing when no
/// entry has that name as spelt.
std::optional<DosNameResolver::EntryKind> HostEntrySpelled(const std::string& host_path);

/// The entries of a host directory ("." is the current one), without "."
/// and "..". False when it cannot be listed.
bool ListHostDirectory(const std::string& dir, std::vector<std::pair<std::string, DosNameResolver::EntryKind>>& entries);

}  // namespace quoribbs
