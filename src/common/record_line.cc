#include "common/record_line.h"


namespace quoribbs {

std::string QuotedRecordLine(std::initializer_list<RecordField> fields) {
  std::string line;
  for (const RecordField& field : fields) {
    if (!line.empty()) line += ',';
    if (const auto* text = std::get_if<std::string_view>(&field)) {
      line += '"';
      line.append(*text);
      line += '"';
    } else {
      line += std::to_string(std::get<std::int32_t>(field));
    }
  }
  line += "\r\n";
  return line;
}

std::string TextLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return line;
}

}  // namespace quoribbs
