#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quoribbs {

/// One field taken from text by the program's one field-reading rule:
/// leading blanks and tabs are skipped; a field that begins with a double
/// quote is the text up to the next double quote (or the end of the line),
/// without the quotes; any other field ends at the next comma or the end of
/// the line and loses its trailing blanks.
struct ScannedField {
  std::string value;
  /// Nothing but blanks stood between the field and the end of its line: no
  /// unquoted comma, no text after a closing quote. A prompt's answer must be
  /// clean; in a file the comma is simply the separator.
  bool clean = true;
};

/// Scans the field that begins at pos and moves pos past it and past the
/// comma or line end (CR LF, LF or a lone CR) that ends it.
ScannedField ScanField(std::string_view text, std::size_t& pos);
/// ScanField, with the value left in the text.
struct ScannedFieldView {
  std::string_view value;
  bool clean = true;
};
ScannedFieldView ScanFieldView(std::string_view text, std::size_t& pos);

/// Reads a text file field by field. A Ctrl-Z byte ends the file, as it does
/// for the DOS programs that write many of these files.
class FieldReader {
 public:
  explicit FieldReader(std::string text);

  /// True when no byte is left to read.
  bool AtEnd() const { return pos_ >= text_.size(); }
  /// The next field; raises error 62, "Input past end of file", at the end.
  std::string ReadText();
  /// ReadText, with the field left in the reader's text: valid while the
  /// reader lives.
  std::string_view ReadView();
  /// The text read (up to any Ctrl-Z), and where the next field begins.
  std::string_view text() const { return text_; }
  std::size_t position() const { return pos_; }
  /// Goes back (or on) to a position that position() gave.
  void Seek(std::size_t pos) { pos_ = pos; }
  /// The next field as a number (see TextToInt16 and TextToInt32).
  std::int16_t ReadInt16();
  std::int32_t ReadInt32();

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

/// The number of a text: its leading decimal number after blanks, with an
/// optional sign and fraction, rounded to the nearest integer (halves away
/// from zero); 0 when the text does not begin with a number. A value beyond
/// the type's range raises error 6, "Overflow".
std::int16_t TextToInt16(std::string_view text);
std::int32_t TextToInt32(std::string_view text);

}  // namespace quoribbs
