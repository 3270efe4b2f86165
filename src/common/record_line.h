#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quoribbs {

/// One field of a quoted record line: a text or a number.
using RecordField = std::variant<std::string_view, std::int32_t>;

/// The form of every record file the program writes: each text in double
/// quotes, unchanged; each number as decimal digits with a leading "-" when
/// negative; one comma between fields; CR LF at the end. FieldReader reads it
/// back field for field, so a text may hold commas but no double quote.
std::string QuotedRecordLine(std::initializer_list<RecordField> fields);
/// QuotedRecordLine, added to the end of `text`.
void AppendQuotedRecordLine(std::string& text, std::initializer_list<RecordField> fields);

/// A large text made in pieces of about a megabyte, so that it is never
/// copied as it grows nor held with room to spare; FileSystem's
/// ReplaceJoined writes it.
class PiecedText {
 public:
  /// The piece to add the next bytes to.
  std::string& End();
  std::vector<std::string_view> Pieces() const;

 private:
  std::vector<std::string> pieces_;
};

/// A plain text line: the text and CR LF.
std::string TextLine(std::string_view text);

}  // namespace quoribbs
