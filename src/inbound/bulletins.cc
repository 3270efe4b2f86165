#include "inbound/bulletins.h"

#include <algorithm>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/league_records.h"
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

// Filled with blanks on the left up to width; a longer text is never cut.
std::string RightInWideningField(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Where the two bulletins differ: what stands first in a row and how wide
// the columns are.
struct RowLayout {
  std::size_t lead_width;
  std::size_t bbs_width;
  std::size_t location_width;
};
constexpr RowLayout kScoreRows = {4, 24, 23};
constexpr RowLayout kHofRows = {8, 22, 20};

// One row: the lead (row number or period), then the player in cyan when
// from this BBS (the whole name as read, exactly), the score, the BBS and
// the location. Numbers and labels widen their field rather than lose a
// character; the texts are cut.
std::string BulletinRow(const Globals& g, const RowLayout& layout, const std::string& lead, const std::string& player,
                        std::int32_t score, const std::string& bbs, const std::string& location) {
  const std::string score_text = score < 0 ? IntToText(score) : " " + IntToText(score);
  return Colour("32") + LeftInWideningField(lead, layout.lead_width) + Colour(bbs == g.BbsName ? "36" : "31") +
         LeftInField(ShownText(player), 16) + Colour("33") + RightInWideningField(score_text, 9) + " " +
         Colour("35") + LeftInField(ShownText(bbs), layout.bbs_width) + Colour("31") +
         LeftInField(ShownText(location), layout.location_width) + "\r\n";
}

// Line wrap on, the cursor to the left edge, yellow on black.
std::string FirstHeadingLine(std::size_t blanks, std::string_view title) {
  return Sequence("[?7h") + Sequence("[255D") + Colour("40") + Colour("33") + std::string(blanks, ' ') +
         std::string(title) + "\r\n";
}

std::string RuleLine() { return Colour("31") + std::string(77, '-') + "\r\n"; }

// Reads the source with the trap pointed at it, then lets write_location
// stand for everything after, as both bulletins report their failures.
FieldReader ReadSource(Globals& g, const std::string& path, std::int16_t read_location, std::int16_t write_location) {
  g.LocationCode = read_location;
  g.FileAccessed = path;
  FieldReader source(g.Host.Files.Read(path));
  g.LocationCode = write_location;
  return source;
}

}  // namespace

std::string BulletinTimeText(const std::string& time_text) {
  int hour = TextToInt16(time_text.substr(0, 2));
  const char* suffix = hour < 12 ? " AM" : " PM";
  if (hour > 12) hour -= 12;
  return IntToText(hour) + time_text.substr(time_text.size() >= 6 ? time_text.size() - 6 : 0) + suffix;
}

std::string ShownText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return shown;
}

void BuildScoreBulletin(Globals& g, const std::string& league_file) {
  ShowProgressLine(g, "Updating Quorquest InterBBS Scores.......");
  FieldReader league = ReadSource(g, league_file, 52, 53);
  const std::string time_text = BulletinTimeText(g.Host.Time.TimeText());
  // In pieces: a league of a million players makes a bulletin of a
  // hundred megabytes.
  PiecedText bulletin;
  bulletin.End() += FirstHeadingLine(26, "INTER-BBS CURRENT SCORES") + " \r\n" + Colour("31") +
                    std::string(19, ' ') + "As Processed " + g.Host.Time.DateText() + " at " + time_text + "\r\n" +
                    RuleLine();
  int number = 1;
  while (!league.AtEnd()) {
    const LeagueScoreRecord record = ReadLeagueScoreRecord(league);
    if (record.Score == 0) continue;
    bulletin.End() += BulletinRow(g, kScoreRows, IntToText(number++), record.PlayerName, record.Score, record.BbsName,
                            record.Location);
  }
  // Made beside the old bulletin and renamed over it: the game never shows a
  // half-written one, and a failure leaves the old one.
  g.Host.Files.ReplaceJoined(g.ScoreBulletinPath, bulletin.Pieces());
}

void BuildHofBulletin(Globals& g, const std::string& hof_file) {
  ShowProgressLine(g, "Updating Hall of Fame Bulletin..............");
  FieldReader hall_of_fame = ReadSource(g, hof_file, 46, 47);
  PiecedText bulletin;
  bulletin.End() += FirstHeadingLine(30, "INTER-BBS SCORES") + " \r\n" + Colour("33") + std::string(27, ' ') +
                    "Quorquest HALL of FAME\r\n" + RuleLine();
  while (!hall_of_fame.AtEnd()) {
    const HofRecord record = ReadHofRecord(hall_of_fame);
    if (record.Score == 0) continue;
    bulletin.End() += BulletinRow(g, kHofRows, record.PeriodLabel, record.PlayerName, record.Score, record.BbsName,
                            record.Location);
  }
  g.Host.Files.ReplaceJoined(g.HofBulletinPath, bulletin.Pieces());
}

}  // namespace quoribbs
