/*
 * Cuts text into fields at commas and line ends and turns fields into integers. ScanFieldView does
 * the scanning; ScanField copies its result, and FieldReader keeps the text with a position that a
 * scan moves on. Since a scan also consumes the separator, callers must ask for fields in the
 * order they stand in the text. Numbers pass from ReadView to TextToInt, which raises an error for
 * a value out of range instead of truncating it.
 */
#include "common/field_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/trap_error.h"

namespace quoribbs {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void SkipBlanksAndTabs(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

void SkipLineEnd(std::string_view text, std::size_t& pos) {
  // Two separate tests take CR LF as one line end, and a lone CR or LF as well.
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
}

std::size_t FindFieldEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos])) ++pos;
  return pos;
}

// Ends the field at pos: past its comma, or past its line end.
void SkipSeparator(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && text[pos] == ',') {
    ++pos;
  } else {
    SkipLineEnd(text, pos);
  }
}

template <typename Int>
Int TextToInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t start = pos;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  const std::size_t digits_start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  std::size_t digits = pos - digits_start;
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while "."
  // alone gives 0. An exponent is not read: "1E3" gives 1.
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction_start = ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    digits += pos - fraction_start;
  }
  if (digits == 0) return 0;

  const std::string_view integer = text.substr(digits_start, pos - digits_start);
  // Eighteen digits fit in 64 bits, so neither the conversion nor the negation below can overflow;
  // the type's own range is tested afterwards.
  if (integer.find('.') == std::string_view::npos && integer.size() <= 18) {
    // Whole numbers, nearly all of them, need no floating point.
    std::int64_t value = 0;
    std::from_chars(integer.data(), integer.data() + integer.size(), value);
    if (text[start] == '-') value = -value;
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
      RaiseError(error::kOverflow);
    }
    return static_cast<Int>(value);
  }

  // from_chars takes no "+" and needs a digit before the point.
  std::string number;
  if (text[start] == '-') number += '-';
  // With the extra zero "-.5" becomes "-0.5", which rounds to -1, and "+2.5" becomes "02.5", which
  // rounds to 3.
  number += '0';
  number.append(text.substr(digits_start, pos - digits_start));
  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
    // Beyond a double's range: too large, unless no digit before the point
    // is other than 0, when it is too small instead ("0.000...1" with
    // hundreds of zeros) and rounds to 0 like any other fraction below a half.
    const std::string_view whole = integer.substr(0, integer.find('.'));
    if (whole.find_first_not_of('0') == std::string_view::npos) return 0;
    RaiseError(error::kOverflow);
  }
  const double rounded = std::round(value);
  // The range is tested after rounding: for 16 bits 32767.4 still gives 32767, but 32767.5 raises
  // the overflow error.
  if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max())) {
    RaiseError(error::kOverflow);
  }
  return static_cast<Int>(rounded);
}

}  // namespace

ScannedField ScanField(std::string_view text, std::size_t& pos) {
  const ScannedFieldView field = ScanFieldView(text, pos);
  return ScannedField{std::string(field.value), field.clean};
}

ScannedFieldView ScanFieldView(std::string_view text, std::size_t& pos) {
  ScannedFieldView field;
  SkipBlanksAndTabs(text, pos);
  if (pos < text.size() && text[pos] == '"') {
    const std::size_t start = ++pos;
    while (pos < text.size() && text[pos] != '"' && !IsLineEnd(text[pos])) ++pos;
    field.value = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '"') ++pos;
    SkipBlanksAndTabs(text, pos);
    // A comma directly after the quote also clears the flag, as it does for an unquoted field;
    // FindFieldEnd then stays on it.
    if (pos < text.size() && !IsLineEnd(text[pos])) {
      field.clean = false;
      // Whatever follows a closing quote up to the separator is not part of
      // any field.
      pos = FindFieldEnd(text, pos);
    }
    SkipSeparator(text, pos);
    return field;
  }
  const std::size_t start = pos;
  pos = FindFieldEnd(text, pos);
  std::size_t end = pos;
  while (end > start && text[end - 1] == ' ') --end;
  field.value = text.substr(start, end - start);
  if (pos < text.size() && text[pos] == ',') field.clean = false;
  SkipSeparator(text, pos);
  return field;
}

FieldReader::FieldReader(std::string text) : text_(std::move(text)) {
  // Cutting the text here lets AtEnd be a plain comparison of positions, and no scan can run into
  // bytes after the Ctrl-Z.
  const std::size_t end_of_file = text_.find('\x1A');
  if (end_of_file != std::string::npos) text_.resize(end_of_file);
}

std::string FieldReader::ReadText() { return std::string(ReadView()); }

std::string_view FieldReader::ReadView() {
  // Without this test a scan at the end would give an empty field, just like an empty line, and a
  // truncated record would read as blanks and zeros.
  if (AtEnd()) RaiseError(error::kInputPastEndOfFile);
  return ScanFieldView(text_, pos_).value;
}

std::int16_t FieldReader::ReadInt16() { return TextToInt16(ReadView()); }
std::int32_t FieldReader::ReadInt32() { return TextToInt32(ReadView()); }

std::int16_t TextToInt16(std::string_view text) { return TextToInt<std::int16_t>(text); }
std::int32_t TextToInt32(std::string_view text) { return TextToInt<std::int32_t>(text); }

}  // namespace quoribbs
