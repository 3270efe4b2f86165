/*
 * Builds the text of record lines and plain lines, and holds large texts in pieces. Quotes inside
 * a text are not escaped, so callers must keep them out.
 */
#include "common/record_line.h"

#include <charconv>

namespace quoribbs {

std::string QuotedRecordLine(std::initializer_list<RecordField> fields) {
  std::string line;
  AppendQuotedRecordLine(line, fields);
  return line;
}

void AppendQuotedRecordLine(std::string& text, std::initializer_list<RecordField> fields) {
  bool first = true;
  for (const RecordField& field : fields) {
    if (!first) text += ',';
    first = false;
    if (const auto* value = std::get_if<std::string_view>(&field)) {
      text += '"';
      text.append(*value);
      text += '"';
    } else {
      // The longest value, -2147483648, needs 11 characters.
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int32_t>(field)).ptr;
      text.append(digits, end);
    }
  }
  text += "\r\n";
}

std::string& PiecedText::End() {
  constexpr std::size_t kPieceSize = 1 << 20;
  // A piece is full only once it has reached the limit, so the last addition may run past it; the
  // extra 4096 bytes leave room for that.
  if (pieces_.empty() || pieces_.back().size() >= kPieceSize) pieces_.emplace_back().reserve(kPieceSize + 4096);
  return pieces_.back();
}

std::vector<std::string_view> PiecedText::Pieces() const { return {pieces_.begin(), pieces_.end()}; }

std::string TextLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return line;
}

}  // namespace quoribbs
