#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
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
///
/// What is kept is bounded, so that no sender can fill the disk with files
/// the program never deletes: at most kMostKeptPerName of one name (".bad",
/// ".bad2", ".bad3"), each one no larger than the largest file the program
/// reads. A further damaged file of a name whose places are all taken, and a
/// file too large to read, is deleted instead, and the log says so. Setting
/// a file aside never stops the run: when even that fails, the file is left
/// where it is, and the log says why.
inline constexpr int kMostKeptPerName = 3;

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
/// logs it and marks the run as failed. Raises nothing but a failure to
/// write the log.
void SetAsideReceivedFile(Globals& g, const std::string& path, const TrapError& failure);

/// True for a failure of reading a received file that is the sender's, for
/// which the file is set aside: it is no regular file, or beyond the largest
/// the program reads. Any other failure to read is the disk's or the
/// system's, and a run again mends it.
bool SetAsideWhenReadFails(const TrapError& failure);

/// A received file read through `parse`, which takes its records and does
/// nothing else (no file operation: every failure in it is the content's),
/// or the failure for which a run sets it aside. Nothing is changed, so that
/// CHECK can tell what a run will do; a failure of the disk is raised.
/// LocationCode is the caller's until the bytes are read, then
/// parse_location; FileAccessed is set to the path.
template <typename Parse>
auto ParseReceivedFile(Globals& g, const std::string& path, std::int16_t parse_location, Parse parse)
    -> std::variant<std::invoke_result_t<Parse, FieldReader&>, TrapError> {
  g.FileAccessed = path;
  std::string bytes;
  try {
    bytes = g.Host.Files.ReadDelivered(path);
  } catch (const TrapError& failure) {
    if (!SetAsideWhenReadFails(failure)) throw;
    return failure;
  }
  g.LocationCode = parse_location;
  try {
    FieldReader records(std::move(bytes));
    return parse(records);
  } catch (const TrapError& failure) {
    return failure;
  }
}

/// The error for which a run sets aside the file that ParseReceivedFile
/// read, or 0 when the run takes it.
template <typename Result>
std::int16_t SetAsideFailure(const std::variant<Result, TrapError>& read) {
  const TrapError* failure = std::get_if<TrapError>(&read);
  return failure == nullptr ? 0 : failure->number();
}

/// ParseReceivedFile, with the file set aside when it cannot be read:
/// nothing then.
template <typename Parse>
auto ReadReceivedFile(Globals& g, const std::string& path, std::int16_t parse_location, Parse parse)
    -> std::optional<std::invoke_result_t<Parse, FieldReader&>> {
  auto read = ParseReceivedFile(g, path, parse_location, parse);
  if (const TrapError* failure = std::get_if<TrapError>(&read)) {
    SetAsideReceivedFile(g, path, *failure);
    return std::nullopt;
  }
  return std::move(std::get<0>(read));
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
