#include "inbound/bulletins.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/received_files.h"
#include "common/record_line.h"
#include "common/screen.h"

namespace quoribbs {
namespace {

constexpr std::string_view kEsc = "\x1b";

std::string Sequence(std::string_view code) { return std::string(kEsc) + std::string(code); }
std::string Colour(std::string_view code) { return Sequence("[" + std::string(code) + "m"); }

// Filled with blanks on the right up to width, or cut to it.
std::string LeftInField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// Filled with blanks on the right up to width; a longer text is never cut.
std::string LeftInWideningField(const std::string& text, std::size_t width) {
  return LeftInField(text, std::max(width, text.size()));
}

// A text from another system in its column: neutralised and cut, so that
// it can neither send the caller's terminal a sequence nor push the row past
// the edge of the screen.
std::string ForeignField(std::string_view text, std::size_t width) {
  return LeftInField(ShownText(text.substr(0, width)), width);
}

// Filled with blanks on the left up to width; a longer text is never cut.
std::string RightInWideningField(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// How wide the two bulletins' columns are.
struct RowLayout {
  std::size_t bbs_width;
  std::size_t location_width;
};
constexpr RowLayout kScoreRows = {24, 23};
constexpr RowLayout kHofRows = {22, 20};
constexpr std::size_t kRowNumberWidth = 4;
constexpr std::size_t kPeriodWidth = 8;

// One row: the lead field (row number or period, in its column), then the
// player in cyan when from this BBS (the whole name as read, exactly), the
// score, the BBS and the location. Numbers widen their field rather than
// lose a digit, which keeps a row within the 80 columns of a screen line;
// the texts are cut.
std::string BulletinRow(const Globals& g, const RowLayout& layout, const std::string& lead_field,
                        const std::string& player, std::int32_t score, const std::string& bbs,
                        const std::string& location) {
  const std::string score_text = score < 0 ? IntToText(score) : " " + IntToText(score);
  return Colour("32") + lead_field + Colour(bbs == g.BbsName ? "36" : "31") + ForeignField(player, 16) +
         Colour("33") + RightInWideningField(score_text, 9) + " " + Colour("35") +
         ForeignField(bbs, layout.bbs_width) + Colour("31") + ForeignField(location, layout.location_width) + "\r\n";
}

// Line wrap on, the cursor to the left edge, yellow on black.
std::string FirstHeadingLine(std::size_t blanks, std::string_view title) {
  return Sequence("[?7h") + Sequence("[255D") + Colour("40") + Colour("33") + std::string(blanks, ' ') +
         std::string(title) + "\r\n";
}

std::string RuleLine() { return Colour("31") + std::string(77, '-') + "\r\n"; }

// The bulletin that `rows` makes of the source, or nothing when it is a
// received file that had to be set aside. The source is read with the trap
// pointed at it, then write_location stands for everything after, as both
// bulletins report their failures.
std::optional<PiecedText> BulletinOf(Globals& g, const std::string& path, BulletinSource source,
                                     std::int16_t read_location, std::int16_t write_location,
                                     const std::function<PiecedText(FieldReader&)>& rows) {
  g.LocationCode = read_location;
  if (source == BulletinSource::kReceived) return ReadReceivedFile(g, path, write_location, rows);
  g.FileAccessed = path;
  FieldReader records(g.Host.Files.Read(path));
  g.LocationCode = write_location;
  return rows(records);
}

}  // namespace

std::string BulletinTimeText(const std::string& time_text) {
  int hour = TextToInt16(time_text.substr(0, 2));
  const char* suffix = hour < 12 ? " AM" : " PM";
  if (hour > 12) hour -= 12;
  return IntToText(hour) + time_text.substr(time_text.size() >= 6 ? time_text.size() - 6 : 0) + suffix;
}

bool BuildScoreBulletin(Globals& g, const std::string& league_file, BulletinSource source) {
  ShowProgressLine(g, "Updating Quorquest InterBBS Scores.......");
  const std::optional<PiecedText> bulletin = BulletinOf(g, league_file, source, 52, 53, [&](FieldReader& league) {
    const std::string time_text = BulletinTimeText(g.Host.Time.TimeText());
    // In pieces: a league of a million players makes a bulletin of a
    // hundred megabytes.
    PiecedText text;
    text.End() += FirstHeadingLine(26, "INTER-BBS CURRENT SCORES") + " \r\n" + Colour("31") + std::string(19, ' ') +
                  "As Processed " + g.Host.Time.DateText() + " at " + time_text + "\r\n" + RuleLine();
    int number = 1;
    while (!league.AtEnd()) {
      const LeagueScoreRecord record = ReadLeagueScoreRecord(league);
      if (record.Score == 0) continue;
      text.End() += BulletinRow(g, kScoreRows, LeftInWideningField(IntToText(number++), kRowNumberWidth),
                          record.PlayerName, record.Score, record.BbsName, record.Location);
    }
    return text;
  });
  if (!bulletin) return false;
  // Made beside the old bulletin and renamed over it: the game never shows a
  // half-written one, and a failure leaves the old one.
  g.Host.Files.ReplaceJoined(g.ScoreBulletinPath, bulletin->Pieces());
  return true;
}

bool BuildHofBulletin(Globals& g, const std::string& hof_file, BulletinSource source) {
  ShowProgressLine(g, "Updating Hall of Fame Bulletin..............");
  const std::optional<PiecedText> bulletin = BulletinOf(g, hof_file, source, 46, 47, [&](FieldReader& hall_of_fame) {
    PiecedText text;
    text.End() += FirstHeadingLine(30, "INTER-BBS SCORES") + " \r\n" + Colour("33") + std::string(27, ' ') +
                  "Quorquest HALL of FAME\r\n" + RuleLine();
    while (!hall_of_fame.AtEnd()) {
      const HofRecord record = ReadHofRecord(hall_of_fame);
      if (record.Score == 0) continue;
      text.End() += BulletinRow(g, kHofRows, ForeignField(record.PeriodLabel, kPeriodWidth), record.PlayerName,
                          record.Score, record.BbsName, record.Location);
    }
    return text;
  });
  if (!bulletin) return false;
  g.Host.Files.ReplaceJoined(g.HofBulletinPath, bulletin->Pieces());
  return true;
}

}  // namespace quoribbs
