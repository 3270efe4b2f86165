#include "common/received_files.h"

#include "common/common_routines.h"
#include "common/error_log.h"

namespace quoribbs {
namespace {

constexpr int kMostSetAside = 9999;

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

std::string InInbound(const Globals& g, const std::string& name) { return g.InboundDir + "\\" + name; }

}  // namespace

std::string ReceivedLeagueScorePath(const Globals& g, int run) {
  return InInbound(g, "QQ" + IntToText(run) + g.NodeCode + ".DAT");
}

std::string ReceivedHofPath(const Globals& g) { return InInbound(g, "QHOF" + g.NodeCode + ".DAT"); }

std::string ReceivedDownlinkScorePath(const Globals& g, const std::string& node_code, int run) {
  return InInbound(g, "QUOR" + IntToText(run) + "." + node_code);
}

std::string ReceivedDownlinkWinnersPath(const Globals& g, const std::string& node_code) {
  return InInbound(g, "qibbshof." + node_code);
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

std::string TakeNewestReceived(Globals& g, const std::function<std::string(int)>& name_of,
                               const std::function<bool(const std::string&)>& take) {
  for (int n = 99; n >= 1; --n) {
    const std::string candidate = name_of(n);
    if (!ReceivedFileExists(g, candidate) || !take(candidate)) continue;
    for (int older = n - 1; older >= 1; --older) DeleteIfExists(g, name_of(older));
    return candidate;
  }
  return "";
}

}  // namespace quoribbs
