#include "common/received_files.h"

#include "common/common_routines.h"
#include "common/error_log.h"
#include "common/sender_register.h"

namespace quoribbs {
namespace {

constexpr int kMostVersions = 99;
constexpr std::int16_t kRefusedLocation = 83;

// True when nothing at all has the name: no file, no link, no directory.
bool NameIsFree(Globals& g, const std::string& name) {
  return !g.Host.Files.Occupied(name) && !g.Host.Files.CheckDirectory(name).exists;
}

// The name a file is kept under: its own with ".bad" after it, or ".bad2"
// and on when an earlier one of the same name is kept already; empty when
// every one is taken.
std::string SetAsidePath(Globals& g, const std::string& path) {
  for (int n = 1; n <= kMostKeptPerName; ++n) {
    std::string aside = path + ".bad" + (n == 1 ? "" : IntToText(n));
    if (NameIsFree(g, aside)) return aside;
  }
  return "";
}

// Keeps the file or deletes it, and says which for the log.
std::string SetAside(Globals& g, const std::string& path, const TrapError& failure) {
  if (failure.number() == error::kOutOfMemory) {
    g.Host.Files.Delete(path);
    return "Deleted unread, being too large to keep";
  }
  const std::string aside = SetAsidePath(g, path);
  if (aside.empty()) {
    g.Host.Files.Delete(path);
    return "Deleted, as the names .bad to .bad" + IntToText(kMostKeptPerName) + " after its own are taken";
  }
  g.Host.Files.Rename(path, aside);
  return "Kept as " + g.Host.Files.HostPath(aside);
}

// Sets a file aside unread when it may not be taken as its owner's.
bool CameFromOwner(Globals& g, const std::string& path, const std::string& owner_address) {
  const std::string refusal = SenderRefusal(g, path, owner_address);
  if (refusal.empty()) return true;
  g.LocationCode = kRefusedLocation;
  g.FileAccessed = path;
  g.ErrorDetail = refusal;
  SetAsideReceivedFile(g, path, TrapError(error::kPermissionDenied));
  g.ErrorDetail.clear();
  return false;
}

}  // namespace

std::string ReceivedPath(const Globals& g, const std::string& name) { return g.InboundDir + "\\" + name; }

std::string ReceivedLeagueScorePath(const Globals& g, int run) {
  return ReceivedPath(g, "QQ" + IntToText(run) + g.NodeCode + ".DAT");
}

std::string ReceivedHofPath(const Globals& g) { return ReceivedPath(g, "QHOF" + g.NodeCode + ".DAT"); }

std::string ReceivedDownlinkScorePath(const Globals& g, const std::string& node_code, int run) {
  return ReceivedPath(g, "QUOR" + IntToText(run) + "." + node_code);
}

std::string ReceivedDownlinkWinnersPath(const Globals& g, const std::string& node_code) {
  return ReceivedPath(g, "qibbshof." + node_code);
}

bool ReceivedFileExists(Globals& g, const std::string& path) { return g.Host.Files.Occupied(path); }

void SetAsideReceivedFile(Globals& g, const std::string& path, const TrapError& failure) {
  std::string outcome;
  try {
    outcome = SetAside(g, path, failure);
  } catch (const TrapError& not_moved) {
    // Read again by the next run, and set aside then if it can be.
    outcome = "Left where it is, as it could not be moved (" + ErrorMessageText(not_moved.number()) + ")";
  }
  g.FileAccessed = path;
  ReportSetAsideFile(g, failure.number(), outcome);
  g.ReceivedFileSetAside = true;
}

bool SetAsideWhenReadFails(const TrapError& failure) {
  return failure.number() == error::kPathFileAccessError || failure.number() == error::kOutOfMemory;
}

std::vector<std::string> ReceivedVersions(Globals& g, const std::string& name) {
  std::vector<std::string> versions;
  if (ReceivedFileExists(g, name)) versions.push_back(name);
  // One look at the listing spares the hundred names on nearly every day,
  // when no second file of the name came.
  if (!FileExists(g, name + ".?*")) return versions;
  for (int n = 1; n <= kMostVersions; ++n) {
    std::string version = name + "." + IntToText(n);
    if (ReceivedFileExists(g, version)) versions.push_back(std::move(version));
  }
  return versions;
}

std::string TakeReceived(Globals& g, const std::string& name, const std::string& owner_address,
                         const std::function<bool(const std::string&)>& take) {
  for (const std::string& version : ReceivedVersions(g, name)) {
    if (CameFromOwner(g, version, owner_address) && take(version)) return version;
  }
  return "";
}

std::string TakeNewestReceived(Globals& g, const std::function<std::string(int)>& name_of,
                               const std::string& owner_address,
                               const std::function<bool(const std::string&)>& take) {
  for (int n = 99; n >= 1; --n) {
    const std::string taken = TakeReceived(g, name_of(n), owner_address, take);
    if (taken.empty()) continue;
    for (int older = n - 1; older >= 1; --older) {
      for (const std::string& version : ReceivedVersions(g, name_of(older))) DeleteIfExists(g, version);
    }
    return taken;
  }
  return "";
}

}  // namespace quoribbs
