#include "common/received_files.h"

#include "common/common_routines.h"
#include "common/error_log.h"
#include "common/sender_register.h"

namespace quoribbs {
namespace {

constexpr int kMostSetAside = 9999;
constexpr int kMostVersions = 99;
constexpr std::int16_t kRefusedLocation = 83;

// The name a file is kept under: its own with ".bad" after it, or ".bad2"
// and on when an earlier one of the same name is kept already.
std::string SetAsidePath(Globals& g, const std::string& path) {
  for (int n = 1; n <= kMostSetAside; ++n) {
    std::string aside = path + ".bad" + (n == 1 ? "" : IntToText(n));
    if (!ReceivedFileExists(g, aside)) return aside;
  }
  g.FileAccessed = path;
  RaiseError(error::kTooManyFiles);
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
  const std::string aside = SetAsidePath(g, path);
  g.Host.Files.Rename(path, aside);
  ReportSetAsideFile(g, failure.number(), aside);
  g.ReceivedFileSetAside = true;
}

std::optional<std::string> ReadReceivedBytes(Globals& g, const std::string& path) {
  g.FileAccessed = path;
  try {
    return g.Host.Files.ReadDelivered(path);
  } catch (const TrapError& failure) {
    // Only what is no regular file, or one beyond the largest the program
    // reads, is set aside; any other failure to read is the disk's or the
    // system's, and a run again mends it.
    if (failure.number() != error::kPathFileAccessError && failure.number() != error::kOutOfMemory) throw;
    SetAsideReceivedFile(g, path, failure);
    return std::nullopt;
  }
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
