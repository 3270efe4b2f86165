#include "mailer/binkley_outbound.h"

#include <algorithm>

#include "common/common_routines.h"
#include "common/error_log.h"
#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "platform/host_paths.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

// How often a busy flag held by someone else is tried again: about a second.
constexpr int kBusyFlagRetryTicks = 18;

// What the mailer does with a listed file once sent: "^" deletes it, which
// is kill-file-sent done by the mailer itself.
constexpr char kDeleteAfterSending = '^';

// Every flavour of attach list a mailer keeps: crash, direct, normal, hold,
// immediate. This node writes only the first and the fourth, but a sysop's
// tools may move a list to another.
constexpr std::string_view kFlavourLetters = "cdfhi";

std::string Hex(std::uint16_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value = static_cast<std::uint16_t>(value >> 4);
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

std::uint16_t Bits(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// The directory that holds the destination's lists and busy flag, and the
// eight hex digits its files are named by.
struct ListPlace {
  std::string outbound;  // the outbound of the node's own zone
  std::string zone_dir;  // the outbound of the destination's zone
  std::string dir;       // zone_dir, or a point's <nnnnNNNN>.pnt in it
  std::string stem;
};

ListPlace PlaceOf(std::string_view outbound, std::int16_t own_zone, const BinkleyAddress& dest) {
  ListPlace place;
  place.outbound = std::string(outbound);
  place.zone_dir = place.outbound;
  if (dest.Zone != own_zone) place.zone_dir += "." + Hex(Bits(dest.Zone), 3);
  const std::string net_node = Hex(Bits(dest.Net), 4) + Hex(Bits(dest.Node), 4);
  if (dest.Point == 0) {
    place.dir = place.zone_dir;
    place.stem = net_node;
  } else {
    place.dir = place.zone_dir + "/" + net_node + ".pnt";
    place.stem = "0000" + Hex(Bits(dest.Point), 4);
  }
  return place;
}

char FlavourLetter(const std::string& flavour) { return flavour == "AHOLD" ? 'h' : 'c'; }

std::string ListPath(const ListPlace& place, char flavour_letter) {
  return place.dir + "/" + place.stem + "." + flavour_letter + "lo";
}

// The file a line of an attach list names, or nothing for a line that names
// none to send: "~" marks one the mailer has sent, "!" a comment. Any other
// prefix ("^", "#", "-", "@", a blank) says what to do after sending; a
// line without one names its file whole. Blanks and carriage returns at the
// end are no part of the name: a list edited by hand or written by another
// program may end its lines so, and the mailers read past them.
std::optional<std::string> ListedFile(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (line.empty() || line.front() == '~' || line.front() == '!') return std::nullopt;
  if (std::string_view("^#-@ ").find(line.front()) != std::string_view::npos) line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

// The list's content, empty when there is none. Read by its name, never from
// what the run listed of the directory before: the mailer deletes a list
// once it has sent everything in it, at any moment but while we hold the
// flag.
std::string ReadListIfThere(Globals& g, const std::string& list_path) {
  try {
    return g.Host.Files.Read(list_path);
  } catch (const TrapError& failure) {
    if (failure.number() == error::kFileNotFound) return "";
    throw;
  }
}

// The destination's busy flag, made by this run and removed when it goes
// out of scope, also when the run fails while holding it.
class BusyFlag {
 public:
  BusyFlag(Globals& g, const ListPlace& place, const std::string& path) : g_(g), path_(path) {
    int waited = 0;
    bool made_directories = false;
    const std::string mark = FlagOwnerMark();
    for (;;) {
      try {
        g_.Host.Files.CreateNew(path_, mark);
        return;
      } catch (const TrapError& failure) {
        if (failure.number() == error::kPathNotFound && !made_directories) {
          // Another zone's outbound, or a point's directory, that no mail
          // has needed yet. The outbound itself is the mailer's to make.
          if (place.zone_dir != place.outbound) MakeDirectoryIfMissing(place.zone_dir);
          if (place.dir != place.zone_dir) MakeDirectoryIfMissing(place.dir);
          made_directories = true;
          continue;
        }
        if (failure.number() != error::kFileAlreadyExists) throw;
      }
      if (g_.Host.Files.RemoveFlagOfEndedProcess(path_)) {
        WriteLogNotice(g_, "The busy flag " + g_.Host.Files.HostPath(path_) +
                               " was left by a run on this machine that has ended; this run takes it over.");
        continue;
      }
      if (waited >= kBusyFlagWaitTicks) GiveUp();
      DelayTicks(g_, kBusyFlagRetryTicks);
      waited += kBusyFlagRetryTicks;
    }
  }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  ~BusyFlag() {
    if (released_) return;
    try {
      g_.Host.Files.Delete(path_);
    } catch (...) {
      // Already failing: that failure is the one the log gets.
    }
  }

  /// Removes the flag; a failure to do so is the run's, for a flag left
  /// behind keeps the mailer from this system.
  void Release() {
    released_ = true;
    g_.Host.Files.Delete(path_);
  }

 private:
  void MakeDirectoryIfMissing(const std::string& dir) {
    try {
      g_.Host.Files.MakeDirectory(dir);
    } catch (const TrapError& failure) {
      if (failure.number() != error::kPathFileAccessError) throw;  // it exists already
    }
  }

  [[noreturn]] void GiveUp() {
    const std::string flag = g_.Host.Files.HostPath(path_);
    WriteLogNotice(g_, "The mailer's busy flag " + flag +
                           " stayed for two minutes. If no mailer is working with that system, the flag is stale"
                           " (older than the mailer's limit, binkd's kill-old-bsy): remove it and run again.");
    TrapError timeout(error::kDeviceTimeout);
    timeout.NameFile(flag);
    throw timeout;
  }

  Globals& g_;
  std::string path_;
  bool released_ = false;
};

BinkleyAddress Destination(std::int16_t zone, std::int16_t net, std::int16_t node) {
  return BinkleyAddress{zone, net, node, 0};
}

}  // namespace

std::string AttachListPath(std::string_view outbound, std::int16_t own_zone, const BinkleyAddress& dest,
                           const std::string& flavour) {
  return ListPath(PlaceOf(outbound, own_zone, dest), FlavourLetter(flavour));
}

std::string BusyFlagPath(std::string_view outbound, std::int16_t own_zone, const BinkleyAddress& dest) {
  const ListPlace place = PlaceOf(outbound, own_zone, dest);
  return place.dir + "/" + place.stem + ".bsy";
}

void SendByBinkleyOutbound(Globals& g, const std::string& attached_path, std::int16_t dest_zone,
                           std::int16_t dest_net, std::int16_t dest_node, const std::string& flavour) {
  const std::string outbound = BinkleyOutboundDir(g.NetmailDir).value_or(g.NetmailDir);
  const std::string file = g.Host.Files.HostPath(attached_path);
  if (file.find_first_of("\r\n") != std::string::npos) {
    // A line break would end the line inside the path, and the mailer
    // would send some other file, or none.
    g.FileAccessed = file;
    RaiseError(error::kBadFileName);
  }
  const BinkleyAddress dest = Destination(dest_zone, dest_net, dest_node);
  const ListPlace place = PlaceOf(outbound, g.NodeZone, dest);
  const std::string list_path = AttachListPath(outbound, g.NodeZone, dest, flavour);

  BusyFlag flag(g, place, BusyFlagPath(outbound, g.NodeZone, dest));
  const std::string addition = ListAddition(ReadListIfThere(g, list_path), file);
  if (!addition.empty()) g.Host.Files.Append(list_path, addition);
  flag.Release();
}

std::vector<std::string> ListedFiles(std::string_view list) {
  std::vector<std::string> files;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    if (std::optional<std::string> file = ListedFile(list.substr(0, end))) files.push_back(std::move(*file));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return files;
}

std::string ListAddition(std::string_view list, const std::string& file) {
  const std::vector<std::string> listed = ListedFiles(list);
  if (std::ranges::find(listed, file) != listed.end()) return "";
  // A list whose last line lacks its end (written by hand, say) gets one
  // first, so that the new line stands on its own.
  const std::string line_start = list.empty() || list.back() == '\n' ? "" : "\r\n";
  return line_start + kDeleteAfterSending + file + "\r\n";
}

std::string OtherZonesOutbounds(std::string_view outbound) { return std::string(outbound) + ".???"; }

std::vector<WaitingAttach> ListWaitingAttaches(Globals& g, const std::vector<NetworkAddress>& links) {
  std::vector<WaitingAttach> waiting;
  const std::optional<std::string> outbound = BinkleyOutboundDir(g.NetmailDir);
  if (!outbound) return waiting;
  const std::string program_dir = SplitHostPath(g.Host.Files.HostPath(g.Host.ProgramPath)).dir;
  const std::string own_files = JoinHostPath(program_dir, "");  // with its separator at the end
  for (const NetworkAddress& link : links) {
    const ListPlace place = PlaceOf(*outbound, g.NodeZone, Destination(link.Zone, link.Net, link.Node));
    for (const char letter : kFlavourLetters) {
      const std::string list_path = ListPath(place, letter);
      if (!FileExists(g, list_path)) continue;
      std::string list;
      try {
        list = ReadListIfThere(g, list_path);
      } catch (const TrapError& failure) {
        waiting.push_back(WaitingAttach{g.Host.Files.HostPath(list_path), "", false, failure.number()});
        continue;
      }
      for (std::string& file : ListedFiles(list)) {
        if (!file.starts_with(own_files)) continue;
        const bool there = FileExists(g, file);
        waiting.push_back(WaitingAttach{g.Host.Files.HostPath(list_path), std::move(file), there});
      }
    }
  }
  return waiting;
}

}  // namespace quoribbs
