/*
 * Prints the part of CHECK that tells when files last came in. ShowWhoHasReported takes today's
 * date and the arrivals list once, then hands both to ShowDownlink for each downlink and to
 * ShowLeagueFile for the two league files. Say and Notice put out the finished lines. A trap error
 * while reading the arrivals file or a downlink's stored copy is caught and becomes text, so the
 * rest of the report still appears.
 */
#include "shell/check_reports.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/arrivals.h"
#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/screen.h"
#include "platform/trap_error.h"
#include "shell/check.h"
#include "shell/error_trap.h"

namespace quoribbs {
namespace {

// More days than this without a file is worth a look.
constexpr int kQuietDays = 3;

void Heading(Globals& g, std::string_view text) {
  SetColour(g, colour::kBrightWhite);
  PrintLine(g, text);
  SetColour(g, colour::kWhite);
}

// Sets no colour itself: it relies on Heading and Notice going back to white when they are done.
void Say(Globals& g, std::string_view text) { PrintLine(g, "  " + std::string(text)); }

void Notice(Globals& g, std::string_view text) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "  NOTICE: " + std::string(text));
  SetColour(g, colour::kWhite);
}

std::string Plural(int n, std::string_view one) {
  return IntToText(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

// Compares the first two characters and everything from the seventh on, so 03-31-2024 and
// 03-01-2024 match but 03-31-2024 and 04-01-2024 do not. A date that is not ten characters long
// never matches.
bool OfThisMonth(std::string_view date, std::string_view today) {
  return date.size() == 10 && date.substr(0, 2) == today.substr(0, 2) && date.substr(6) == today.substr(6);
}

// The players in a hub's stored copy of a downlink's score file, which the
// hub reports again until a newer file comes; nothing without a copy.
std::optional<int> StoredPlayers(Globals& g, const std::string& path) {
  if (!FileExists(g, path)) return std::nullopt;
  FieldReader copy(g.Host.Files.Read(path));
  copy.ReadText();  // the two play-setting lines
  copy.ReadText();
  int players = 0;
  // Each pass must use up one whole record, so the two lines before the records have to be read
  // first. A copy with no records gives 0, which the caller words differently from a missing copy.
  for (; !copy.AtEnd(); ++players) ReadLeagueScoreRecord(copy);
  return players;
}

void ShowDownlink(Globals& g, const std::vector<Arrival>& arrivals, const DownlinkEntry& entry,
                  const std::string& today) {
  const std::string named = ShownText(entry.NodeCode) + " " + QuotedValue(entry.BbsName);
  const std::string who = "downlink " + named;
  const std::optional<Arrival> scores = FindArrival(arrivals, arrival::kDownlinkScores, entry.NodeCode);
  const std::optional<Arrival> winners = FindArrival(arrivals, arrival::kDownlinkWinners, entry.NodeCode);
  std::string line = "Downlink " + named + ", address " + ShownText(entry.Address) + ": ";
  line += scores ? "score file of run " + IntToText(scores->Run) + " taken " + ShownText(scores->Date) +
                       (OfThisMonth(scores->Date, today) ? ", this month's" : ", a past month's")
                 : "no score file taken";
  try {
    const std::optional<int> players = StoredPlayers(g, ProgramDirectory(g) + "ibbs\\quor." + entry.NodeCode);
    line += players ? "; " + Plural(*players, "player") + " reported" : "; no players this month";
  } catch (const TrapError& failure) {
    // When the read fails, nothing has been added to the line yet, so this text takes the place of
    // the player count.
    line += "; its stored copy cannot be read: " + ErrorMessageText(failure.number());
  }
  line += winners && OfThisMonth(winners->Date, today)
              ? "; Hall of Fame entries of this month taken " + ShownText(winners->Date)
              : "; no Hall of Fame entries this month";
  // Holds the days since the newer of the two arrivals: 5 for scores and 2 for winners give 2. It
  // stays empty when neither date yields a number of days, and then no silence is reported.
  std::optional<int> quiet;
  for (const std::optional<Arrival>& came : {scores, winners}) {
    if (!came) continue;
    const std::optional<int> days = DaysBetween(came->Date, today);
    if (days) quiet = quiet ? std::min(*quiet, *days) : *days;
  }
  if (quiet) line += "; " + Plural(*quiet, "day") + " since anything came";
  Say(g, line);
  if (!scores && !winners) Notice(g, who + ": nothing has been taken from it yet");
  if (quiet && *quiet > kQuietDays) Notice(g, who + ": nothing came for " + Plural(*quiet, "day"));
  // Independent of the silence above: scores taken on 03-31 get this notice on 04-01, after a
  // single day.
  if (scores && !OfThisMonth(scores->Date, today)) {
    Notice(g, who + ": its newest players are of a past month, taken " + ShownText(scores->Date));
  }
}

void ShowLeagueFile(Globals& g, const std::vector<Arrival>& arrivals, std::string_view kind, std::string_view name,
                    const std::string& today, bool flag_old) {
  // The coordinator makes the league files itself, so the wording changes from taken to made and
  // names the run.
  const bool coordinator = g.NodeCode == "001";
  const std::optional<Arrival> taken = FindArrival(arrivals, kind, "");
  if (!taken) {
    Say(g, std::string(name) + (coordinator ? ": none made yet" : ": none taken yet"));
    return;
  }
  const std::optional<int> days = DaysBetween(taken->Date, today);
  Say(g, std::string(name) + (coordinator ? ": made by run " + IntToText(taken->Run) + " on " : ": taken ") +
             ShownText(taken->Date) + (days ? ", " + Plural(*days, "day") + " ago" : ""));
  if (flag_old && days && *days > kQuietDays) {
    Notice(g, "the newest " + std::string(name) + " is " + Plural(*days, "day") + " old");
  }
}

}  // namespace

void ShowWhoHasReported(Globals& g, const std::vector<DownlinkEntry>& downlinks) {
  const std::string path = ArrivalsPath(g);
  const std::string today = g.Host.Time.DateText();
  std::vector<Arrival> arrivals;
  std::string unread;
  try {
    if (FileExists(g, path)) arrivals = ParseArrivals(g.Host.Files.Read(path));
  } catch (const TrapError& failure) {
    // Kept for later, so that the notice appears under the heading that names this file.
    unread = g.Host.Files.HostPath(path) + " cannot be read: " + ErrorMessageText(failure.number());
  }
  if (!downlinks.empty()) {
    Heading(g, "Who has reported");
    for (const DownlinkEntry& entry : downlinks) ShowDownlink(g, arrivals, entry, today);
  }
  Heading(g, "League files " + g.Host.Files.HostPath(path));
  if (!g.Host.Files.CheckDirectory(ProgramDirectory(g) + "ibbs").exists) {
    Say(g, "not kept: the node has no working directory");
    return;
  }
  if (!unread.empty()) Notice(g, unread);
  ShowLeagueFile(g, arrivals, arrival::kLeagueScores, "league score file", today, true);
  ShowLeagueFile(g, arrivals, arrival::kHallOfFame, "Hall of Fame", today, false);
}

}  // namespace quoribbs
