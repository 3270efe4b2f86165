// The league score file and the Hall of Fame come from other systems and are
// passed on by writing their records again, so a record read from any bytes
// must come back unchanged from the line the program writes for it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/field_reader.h"
#include "common/league_records.h"
#include "platform/trap_error.h"

namespace {

// A record line puts each text in double quotes and ends with CR LF, so a
// text holding one of these cannot be read back as it was.
bool WritesBack(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

bool WritesBack(const quoribbs::LeagueScoreRecord& r) {
  return WritesBack(r.PlayerName) && WritesBack(r.BbsName) && WritesBack(r.Location);
}
bool WritesBack(const quoribbs::HofRecord& r) {
  return WritesBack(r.PeriodLabel) && WritesBack(r.PlayerName) && WritesBack(r.BbsName) && WritesBack(r.Location);
}

bool Same(const quoribbs::LeagueScoreRecord& a, const quoribbs::LeagueScoreRecord& b) {
  return a.PlayerName == b.PlayerName && a.Score == b.Score && a.BbsName == b.BbsName && a.Location == b.Location;
}
bool Same(const quoribbs::HofRecord& a, const quoribbs::HofRecord& b) {
  return a.PeriodLabel == b.PeriodLabel && a.PlayerName == b.PlayerName && a.Score == b.Score &&
         a.BbsName == b.BbsName && a.Location == b.Location;
}

template <typename Record>
Record ReadRecord(quoribbs::FieldReader& file) {
  if constexpr (std::is_same_v<Record, quoribbs::HofRecord>) {
    return quoribbs::ReadHofRecord(file);
  } else {
    return quoribbs::ReadLeagueScoreRecord(file);
  }
}
std::string Line(const quoribbs::LeagueScoreRecord& r) { return quoribbs::LeagueScoreLine(r); }
std::string Line(const quoribbs::HofRecord& r) { return quoribbs::HofLine(r); }

template <typename Record>
void RoundTrip(const std::string& text) {
  std::vector<Record> records;
  quoribbs::FieldReader file(text);
  try {
    while (!file.AtEnd()) {
      records.push_back(ReadRecord<Record>(file));
      if (records.size() > text.size()) __builtin_trap();  // a reader that stops moving
    }
  } catch (const quoribbs::TrapError&) {
    // Bad input: a record cut short, a score beyond 32 bits. What was read
    // before it stands.
  }

  // Each record alone, and all of them as one file, as the program writes
  // the league file; either way nothing may be raised.
  std::string written;
  std::vector<const Record*> kept;
  for (const Record& record : records) {
    if (!WritesBack(record)) continue;
    const std::string line = Line(record);
    quoribbs::FieldReader again(line);
    if (!Same(record, ReadRecord<Record>(again)) || !again.AtEnd()) __builtin_trap();
    written += line;
    kept.push_back(&record);
  }
  quoribbs::FieldReader whole(written);
  for (const Record* record : kept) {
    if (!Same(*record, ReadRecord<Record>(whole))) __builtin_trap();
  }
  if (!whole.AtEnd()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<quoribbs::LeagueScoreRecord>(text);
  RoundTrip<quoribbs::HofRecord>(text);
  return 0;
}
