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
#include "inbound/web_pages.h"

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

// How wide the two bulletins' columns are.
struct RowLayout {
  std::size_t bbs_width;
  std::size_t location_width;
};
constexpr RowLayout kScoreRows = {24, 23};
constexpr RowLayout kHofRows = {22, 20};
constexpr std::size_t kRowNumberWidth = 4;
constexpr std::size_t kPeriodWidth = 8;
constexpr std::size_t kPlayerWidth = 16;

// A text from another system cut to its column and neutralised, so that it
// can neither send the caller's terminal a sequence nor push the row past
// the edge of the screen.
std::string ForeignText(std::string_view text, std::size_t width) { return ShownText(text.substr(0, width)); }

ShownRow ShownRowOf(const Globals& g, const RowLayout& layout, std::string lead, const std::string& player,
                    std::int32_t score, const std::string& bbs, const std::string& location) {
  return ShownRow{std::move(lead),
                  ForeignText(player, kPlayerWidth),
                  score,
                  ForeignText(bbs, layout.bbs_width),
                  ForeignText(location, layout.location_width),
                  bbs == g.BbsName};
}

// One row: the lead field (row number or period, in its column), then the
// player in cyan when from this BBS, the score, the BBS and the location.
// Numbers widen their field rather than lose a digit, which keeps a row
// within the 80 columns of a screen line; the texts are cut.
void AppendBulletinRow(std::string& bulletin, const RowLayout& layout, const std::string& lead_field,
                       const ShownRow& row) {
  const std::string score_text = row.Score < 0 ? IntToText(row.Score) : " " + IntToText(row.Score);
  bulletin += Colour("32") + lead_field + Colour(row.FromThisBbs ? "36" : "31") +
              LeftInField(row.Player, kPlayerWidth) + Colour("33") + RightInWideningField(score_text, 9) + " " +
              Colour("35") + LeftInField(row.Bbs, layout.bbs_width) + Colour("31") +
              LeftInField(row.Location, layout.location_width) + "\r\n";
}

// A bulletin and its web page, made side by side from one reading of the
// records.
struct Bulletin {
  PiecedText ansi;
  PiecedText page;
};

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
std::optional<Bulletin> BulletinOf(Globals& g, const std::string& path, BulletinSource source,
                                   std::int16_t read_location, std::int16_t write_location,
                                   const std::function<Bulletin(FieldReader&)>& rows) {
  g.LocationCode = read_location;
  if (source == BulletinSource::kReceived) return ReadReceivedFile(g, path, write_location, rows);
  g.FileAccessed = path;
  FieldReader records(g.Host.Files.Read(path));
  g.LocationCode = write_location;
  return rows(records);
}

// Each made beside the old one and renamed over it: the game and the web
// server never show a half-written one, and a failure leaves the old one.
void WriteBulletin(Globals& g, const Bulletin& bulletin, const std::string& ansi_path, const std::string& page_path) {
  g.Host.Files.ReplaceJoined(ansi_path, bulletin.ansi.Pieces());
  g.Host.Files.ReplaceJoined(page_path, bulletin.page.Pieces());
}

std::string ProcessedText(Globals& g) {
  return "As Processed " + g.Host.Time.DateText() + " at " + BulletinTimeText(g.Host.Time.TimeText());
}

}  // namespace

std::string BulletinTimeText(const std::string& time_text) {
  int hour = TextToInt16(time_text.substr(0, 2));
  const char* suffix = hour < 12 ? " AM" : " PM";
  if (hour > 12) hour -= 12;
  return IntToText(hour) + time_text.substr(time_text.size() >= 6 ? time_text.size() - 6 : 0) + suffix;
}

ShownRow ShownScoreRow(const Globals& g, std::int32_t number, const LeagueScoreRecord& record) {
  return ShownRowOf(g, kScoreRows, IntToText(number), record.PlayerName, record.Score, record.BbsName,
                    record.Location);
}

ShownRow ShownHofRow(const Globals& g, const HofRecord& record) {
  return ShownRowOf(g, kHofRows, ForeignText(record.PeriodLabel, kPeriodWidth), record.PlayerName, record.Score,
                    record.BbsName, record.Location);
}

void AppendScoreBulletinRow(std::string& bulletin, const ShownRow& row) {
  AppendBulletinRow(bulletin, kScoreRows, LeftInWideningField(row.Lead, kRowNumberWidth), row);
}

bool BuildScoreBulletin(Globals& g, const std::string& league_file, BulletinSource source) {
  ShowProgressLine(g, "Updating Quorquest InterBBS Scores.......");
  const std::optional<Bulletin> bulletin = BulletinOf(g, league_file, source, 52, 53, [&](FieldReader& league) {
    // One reading of the clock for the bulletin and its page.
    const std::string processed = ProcessedText(g);
    // In pieces: a league of a million players makes a bulletin of a
    // hundred megabytes.
    Bulletin made;
    made.ansi.End() += FirstHeadingLine(26, "INTER-BBS CURRENT SCORES") + " \r\n" + Colour("31") +
                       std::string(19, ' ') + processed + "\r\n" + RuleLine();
    made.page.End() += PageHead("INTER-BBS CURRENT SCORES", processed, "#");
    std::int32_t number = 1;
    while (!league.AtEnd()) {
      const LeagueScoreRecord record = ReadLeagueScoreRecord(league);
      if (record.Score == 0) continue;
      const ShownRow row = ShownScoreRow(g, number++, record);
      AppendScoreBulletinRow(made.ansi.End(), row);
      AppendPageRow(made.page.End(), row);
    }
    made.page.End() += PageEnd();
    return made;
  });
  if (!bulletin) return false;
  WriteBulletin(g, *bulletin, g.ScoreBulletinPath, g.ScorePagePath);
  return true;
}

bool BuildHofBulletin(Globals& g, const std::string& hof_file, BulletinSource source) {
  ShowProgressLine(g, "Updating Hall of Fame Bulletin..............");
  const std::optional<Bulletin> bulletin = BulletinOf(g, hof_file, source, 46, 47, [&](FieldReader& hall_of_fame) {
    Bulletin made;
    made.ansi.End() += FirstHeadingLine(30, "INTER-BBS SCORES") + " \r\n" + Colour("33") + std::string(27, ' ') +
                       "Quorquest HALL of FAME\r\n" + RuleLine();
    made.page.End() += PageHead("Quorquest HALL of FAME", ProcessedText(g), "Month");
    while (!hall_of_fame.AtEnd()) {
      const HofRecord record = ReadHofRecord(hall_of_fame);
      if (record.Score == 0) continue;
      const ShownRow row = ShownHofRow(g, record);
      AppendBulletinRow(made.ansi.End(), kHofRows, LeftInField(row.Lead, kPeriodWidth), row);
      AppendPageRow(made.page.End(), row);
    }
    made.page.End() += PageEnd();
    return made;
  });
  if (!bulletin) return false;
  WriteBulletin(g, *bulletin, g.HofBulletinPath, g.HofPagePath);
  return true;
}

}  // namespace quoribbs
