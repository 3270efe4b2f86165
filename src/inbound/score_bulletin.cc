#include "inbound/score_bulletin.h"

#include <string_view>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/screen.h"

namespace quoribbs {
namespace {

constexpr std::string_view kEsc = "\x1b";

// Cut to width, or filled with blanks on the right up to it.
std::string LeftInField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// Filled with blanks on the left up to width; a longer text is never cut.
std::string RightInField(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Colour(std::string_view code) { return std::string(kEsc) + "[" + std::string(code) + "m"; }

std::string ScoreRow(const Globals& g, const LeagueScoreRecord& record, int number) {
  const std::string score = record.Score < 0 ? IntToText(record.Score) : " " + IntToText(record.Score);
  // The number and the score grow past their fields rather than lose digits.
  return Colour("32") + LeftInField(IntToText(number), std::max<std::size_t>(4, IntToText(number).size())) +
         Colour(record.BbsName == g.BbsName ? "36" : "31") + LeftInField(ShownText(record.PlayerName), 16) +
         Colour("33") + RightInField(score, 9) + " " + Colour("35") + LeftInField(ShownText(record.BbsName), 24) +
         Colour("31") + LeftInField(ShownText(record.Location), 23) + "\r\n";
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
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Updating Quorquest InterBBS Scores.......");
  DelayTicks(g, 18);

  g.LocationCode = 52;
  g.FileAccessed = league_file;
  FieldReader league(g.Host.Files.Read(league_file));
  g.LocationCode = 53;
  const std::string time_text = BulletinTimeText(g.Host.Time.TimeText());
  // Line wrap on, the cursor to the left edge, yellow on black.
  std::string bulletin = std::string(kEsc) + "[?7h" + std::string(kEsc) + "[255D" + Colour("40") + Colour("33") +
                         std::string(26, ' ') + "INTER-BBS CURRENT SCORES\r\n" + " \r\n" + Colour("31") +
                         std::string(19, ' ') + "As Processed " + g.Host.Time.DateText() + " at " + time_text +
                         "\r\n" + Colour("31") + std::string(77, '-') + "\r\n";
  int number = 1;
  while (!league.AtEnd()) {
    const LeagueScoreRecord record = ReadLeagueScoreRecord(league);
    if (record.Score == 0) continue;
    bulletin += ScoreRow(g, record, number++);
  }
  // Made beside the old bulletin and renamed over it: the game never shows a
  // half-written one, and a failure leaves the old one.
  g.Host.Files.Replace(g.ScoreBulletinPath, bulletin);
}

}  // namespace quoribbs
