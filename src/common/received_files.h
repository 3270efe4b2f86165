#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/field_reader.h"
#include "common/globals.h"
#include "platform/trap_error.h"

namespace quoribbs {

/// What the program does with a file that another system sent. One that
/// cannot be read (a symbolic link or anything else that is not a regular
/// file, or one whose content is damaged: cut short, a number out of range)
/// must not stop the node until its sender's run number comes round again:
/// it is set aside beside itself under a name the program never takes (its
/// own with ".bad" after it), kept for the sysop, logged with both names,
/// and the run goes on without it. The run's exit status still says that
/// something failed.

/// A name in the inbound directory.
std::string ReceivedPath(const Globals& g, const std::string& name);

/// The names under which the mailer delivers, in the inbound directory: the
/// league score file of the sender's run n for this node, its Hall of Fame
/// file, and from a downlink its outbound score file of run n and its
/// month's winners.
std::string ReceivedLeagueScorePath(const Globals& g, int run);
std::string ReceivedHofPath(const Globals& g);
std::string ReceivedDownlinkScorePath(const Globals& g, const std::string& node_code, int run);
std::string ReceivedDownlinkWinnersPath(const Globals& g, const std::string& node_code);

/// True when something other than a directory has the name: a file to read,
/// or one to set aside.
bool ReceivedFileExists(Globals& g, const std::string& path);

/// Sets a received file aside after the failure that reading it raised,
/// logs it and marks the run as failed.
void SetAsideReceivedFile(Globals& g, const std::string& path, const TrapError& failure);

/// The bytes of a received file, or nothing when it is no regular file and
/// has been set aside. LocationCode is the caller's; FileAccessed is set to
/// the path.
std::optional<std::string> ReadReceivedBytes(Globals& g, const std::string& path);

/// A received file read through `parse`, which takes its records and does
/// nothing else (no file operation: every failure in it is the content's);
/// nothing when the file has been set aside. LocationCode is set to
/// parse_location once the bytes are read.
template <typename Parse>
auto ReadReceivedFile(Globals& g, const std::string& path, std::int16_t parse_location, Parse parse)
    -> std::optional<std::invoke_result_t<Parse, FieldReader&>> {
  std::optional<std::string> bytes = ReadReceivedBytes(g, path);
  if (!bytes) return std::nullopt;
  g.LocationCode = parse_location;
  try {
    FieldReader records(std::move(*bytes));
    return parse(records);
  } catch (const TrapError& failure) {
    SetAsideReceivedFile(g, path, failure);
    return std::nullopt;
  }
}

/// The files the mailer stored under a received name, in their order: the
/// name itself, then name.1, name.2, ... up to name.99, which a mailer makes
/// of a second file of that name that arrives while the first is there.
std::vector<std::string> ReceivedVersions(Globals& g, const std::string& name);

/// Of the files stored under a received name (see ReceivedVersions), the
/// first that came from the owner at owner_address (see SenderRefusal) and
/// that `take` takes; `take` returns false for one it had set aside. Each
/// one before it that did not come from its owner is set aside unread; those
/// after it wait for the next run. Empty when none was taken.
std::string TakeReceived(Globals& g, const std::string& name, const std::string& owner_address,
                         const std::function<bool(const std::string&)>& take);

/// TakeReceived of the received names name_of(99) down to name_of(1), the
/// newest that can be taken. Those older than the one taken are deleted
/// unread, but only once it has been taken. Run numbers wrap from 99 to 1,
/// and the highest always wins. Empty when none was taken.
std::string TakeNewestReceived(Globals& g, const std::function<std::string(int)>& name_of,
                               const std::string& owner_address,
                               const std::function<bool(const std::string&)>& take);

}  // namespace quoribbs
