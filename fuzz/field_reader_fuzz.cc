// Every text file the program takes from another system, and every answer
// typed at a prompt, goes through the field reader: it must end on any bytes,
// either with fields or with the error trap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/field_reader.h"
#include "platform/trap_error.h"

namespace {

template <typename Read>
auto Trapped(Read read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const quoribbs::TrapError&) {
    return std::nullopt;  // bad input: a number beyond its type
  }
}

// The significant digits before the point of the number a field begins
// with, as TextToInt reads it. Rounding adds at most one to the value, so a
// number with fewer than 5 such digits fits 16 bits and one with fewer than
// 10 fits 32, however many digits its fraction has.
std::size_t WholeDigits(std::string_view text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  if (text[pos] == '-' || text[pos] == '+') ++pos;
  while (pos < text.size() && text[pos] == '0') ++pos;
  std::size_t digits = 0;
  while (pos + digits < text.size() && text[pos + digits] >= '0' && text[pos + digits] <= '9') ++digits;
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // As a prompt answer: one field from the start of the line.
  std::size_t pos = 0;
  const quoribbs::ScannedField answer = quoribbs::ScanField(text, pos);
  if (pos > text.size() || answer.value.size() > text.size()) __builtin_trap();

  // As a file of texts. Every field takes at least one byte, so a reader that
  // stops moving shows itself here rather than as a hang.
  std::vector<std::string> fields;
  quoribbs::FieldReader texts(text);
  while (!texts.AtEnd()) {
    if (fields.size() >= text.size()) __builtin_trap();
    fields.push_back(texts.ReadText());
  }
  if (Trapped([&] { return texts.ReadText(); })) __builtin_trap();  // past the end

  // As a file of numbers, each field read at both widths; a field that
  // overflows is passed over, as the reader has already moved past it. A
  // number that fits 16 bits must read the same at 32, and only a number
  // too large for its type may overflow.
  quoribbs::FieldReader numbers16(text);
  quoribbs::FieldReader numbers32(text);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<std::int16_t> narrow = Trapped([&] { return numbers16.ReadInt16(); });
    const std::optional<std::int32_t> wide = Trapped([&] { return numbers32.ReadInt32(); });
    if (narrow && (!wide || *wide != *narrow)) __builtin_trap();
    const std::size_t digits = WholeDigits(fields[i]);
    if ((!narrow && digits < 5) || (!wide && digits < 10)) __builtin_trap();
  }
  if (!numbers16.AtEnd() || !numbers32.AtEnd()) __builtin_trap();
  return 0;
}
