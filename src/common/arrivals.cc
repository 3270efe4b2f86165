/*
 * Keeps a text file of arrival records, each with a kind, a node code, a run number and a date.
 * RecordArrival reads the whole list through ParseArrivals, puts in the new record and replaces
 * the file. FindArrival searches a list already parsed, and DaysBetween gives the distance between
 * two dates in such records' format.
 */
#include "common/arrivals.h"

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/record_line.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

constexpr std::int16_t kArrivalsLocation = 90;

// Days since 1 March of year 0 of the proleptic Gregorian calendar, which
// makes the leap day the last day of its year.
int DayNumber(int year, int month, int day) {
  const int y = month < 3 ? year - 1 : year;
  // Months count from March as 0 to February as 11: April gives (153 + 2) / 5 = 31 days before it,
  // May (306 + 2) / 5 = 61.
  const int days_before_month = (153 * ((month + 9) % 12) + 2) / 5;
  return 365 * y + y / 4 - y / 100 + y / 400 + days_before_month + day - 1;
}

std::optional<int> DayNumberOf(std::string_view date) {
  // Takes MM-DD-YYYY only; the digit check below keeps signs and blanks from TextToInt16.
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
  }
  const int month = TextToInt16(date.substr(0, 2)), day = TextToInt16(date.substr(3, 2));
  const int year = TextToInt16(date.substr(6, 4));
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return DayNumber(year, month, day);
}

}  // namespace

std::string ArrivalsPath(const Globals& g) { return ProgramDirectory(g) + "ibbs\\reports.dat"; }

std::vector<Arrival> ParseArrivals(std::string text) {
  std::vector<Arrival> arrivals;
  FieldReader file(std::move(text));
  try {
    while (!file.AtEnd()) {
      Arrival arrival;
      arrival.Kind = file.ReadText();
      arrival.NodeCode = file.ReadText();
      arrival.Run = file.ReadInt32();
      arrival.Date = file.ReadText();
      // Added only after all four fields are read, so a trap midway leaves no partial record.
      arrivals.push_back(std::move(arrival));
    }
  } catch (const TrapError&) {
    // Cut short or out of range: the records before it are all there is.
  }
  return arrivals;
}

std::optional<Arrival> FindArrival(const std::vector<Arrival>& arrivals, std::string_view kind,
                                   std::string_view node_code) {
  for (const Arrival& arrival : arrivals) {
    if (arrival.Kind == kind && arrival.NodeCode == node_code) return arrival;
  }
  return std::nullopt;
}

void RecordArrival(Globals& g, std::string_view kind, const std::string& node_code, std::int32_t run) {
  // Without the ibbs directory nothing is recorded.
  if (!g.Host.Files.CheckDirectory(ProgramDirectory(g) + "ibbs").exists) return;
  const std::string path = ArrivalsPath(g);
  g.LocationCode = kArrivalsLocation;
  g.FileAccessed = path;
  std::vector<Arrival> arrivals;
  if (FileExists(g, path)) arrivals = ParseArrivals(g.Host.Files.Read(path));
  const Arrival taken{std::string(kind), node_code, run, g.Host.Time.DateText()};
  std::string text;
  bool replaced = false;
  // The new record takes the place of the first match, later duplicates of it are dropped, and the
  // others keep their order.
  for (const Arrival& arrival : arrivals) {
    const bool same = arrival.Kind == kind && arrival.NodeCode == node_code;
    const Arrival& kept = same ? taken : arrival;
    if (same && replaced) continue;
    replaced |= same;
    AppendQuotedRecordLine(text, {kept.Kind, kept.NodeCode, kept.Run, kept.Date});
  }
  if (!replaced) AppendQuotedRecordLine(text, {taken.Kind, taken.NodeCode, taken.Run, taken.Date});
  g.Host.Files.Replace(path, text);
}

std::optional<int> DaysBetween(std::string_view from, std::string_view to) {
  const std::optional<int> first = DayNumberOf(from), second = DayNumberOf(to);
  if (!first || !second) return std::nullopt;
  // Negative when the second date is earlier; 02-28-1997 to 03-01-1997 gives 1.
  return *second - *first;
}

}  // namespace quoribbs
