// lstibbs.dat, the run record, is read at every run and written back with
// the new day and sequence; whatever followed the record in the file must
// be kept as it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const quoribbs::RunRecord record = quoribbs::DecodeRunRecord(bytes);

  const std::string written = quoribbs::EncodeRunRecord(record, bytes);
  if (written.size() != (size > 4 ? size : 4)) __builtin_trap();
  if (size > 4 && written.compare(4, std::string::npos, bytes, 4, std::string::npos) != 0) __builtin_trap();
  // The record itself reads back as it was decoded, and as it was stored
  // where the old bytes held a whole record.
  const quoribbs::RunRecord again = quoribbs::DecodeRunRecord(written);
  if (again.LastRunDay != record.LastRunDay || again.RunSequence != record.RunSequence) __builtin_trap();
  if (size >= 4 && written != bytes) __builtin_trap();

  // A new value goes into the record and nowhere else.
  const quoribbs::RunRecord next{static_cast<std::int16_t>(record.LastRunDay + 1),
                                 static_cast<std::int16_t>(record.RunSequence ^ 0x5A5A)};
  const quoribbs::RunRecord stored = quoribbs::DecodeRunRecord(quoribbs::EncodeRunRecord(next, bytes));
  if (stored.LastRunDay != next.LastRunDay || stored.RunSequence != next.RunSequence) __builtin_trap();
  return 0;
}
