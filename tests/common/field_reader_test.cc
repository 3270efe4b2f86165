/*
 * Pins how configuration and score text is read, from the single field up to whole records and
 * numbers. ScanField takes one field and moves the position on; FieldReader repeats that over a
 * text and adds the end of the file, line numbers and seeking; TextToInt16 and TextToInt32 turn a
 * field into a rounded number or raise an overflow. TrapNumberOf gives the number of a raised
 * error as an optional value, which lets the tests compare errors like other results.
 */
#include "common/field_reader.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/trap_error.h"
#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

using testing::TrapNumberOf;

TEST(ScanField, FollowsTheFieldReadingRule) {
  struct Case {
    const char* text;
    const char* value;
    // False in just those cases where a comma was passed; a field ended by a line end or by the
    // end of the text is clean.
    bool clean;
    std::size_t next;  // where the next field begins
    const char* why;
  };
  // The positions count the ending that was passed. In the first case two blanks and ten quoted
  // characters bring the comma to position 12, so the next field begins at 13.
  const Case kCases[] = {
      {"  \"Smith, J\",12", "Smith, J", false, 13, "a quoted field keeps its comma; the comma ends it"},
      {"abc   ,1", "abc", false, 7, "trailing blanks are dropped and the comma is passed"},
      {" \t abc", "abc", true, 6, "leading blanks and tabs are skipped"},
      {"abc\r\ndef", "abc", true, 5, "CR LF ends the field and is passed"},
      {"abc\ndef", "abc", true, 4, "a lone LF ends a line"},
      {"abc\rdef", "abc", true, 4, "a lone CR ends a line"},
      {"", "", true, 0, "an empty text gives an empty field"},
      {"\r\nx", "", true, 2, "an empty line gives one empty field"},
      {"   ", "", true, 3, "only blanks give an empty field"},
      {"\"  padded  \"", "  padded  ", true, 12, "blanks inside quotes stay"},
      {"\"open\r\nnext", "open", true, 7, "a quote without its end stops at the line end"},
      {"\"a\"  \r\nb", "a", true, 7, "blanks after the closing quote are fine"},
      {"\"a\"xyz,b", "a", false, 7, "text after the closing quote is dropped up to the comma"},
      {"a\"b\",c", "a\"b\"", false, 5, "a quote inside an unquoted field is kept"},
      {"\"\",1", "", false, 3, "an empty quoted field"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::size_t pos = 0;
    const ScannedField field = ScanField(c.text, pos);
    EXPECT_EQ(c.value, field.value);
    EXPECT_EQ(c.clean, field.clean);
    EXPECT_EQ(c.next, pos);
  }
}

// A line end separates fields just as a comma does, so one record may run over several lines. The
// final CR LF leaves no extra empty field behind it: AtEnd is true right after 42.
TEST(FieldReader, ReadsRecordsAcrossLinesAndStopsAtTheEnd) {
  FieldReader reader("\"Last Month\",0,150,0,\"Joe\"\r\n\"Ann\",\r\n42\r\n");
  EXPECT_EQ("Last Month", reader.ReadText());
  EXPECT_EQ(0, reader.ReadInt32());
  EXPECT_EQ(150, reader.ReadInt32());
  EXPECT_EQ(0, reader.ReadInt32());
  EXPECT_EQ("Joe", reader.ReadText());
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ("Ann", reader.ReadText());
  EXPECT_EQ("", reader.ReadText()) << "the comma before the line end leaves one empty field";
  EXPECT_EQ(42, reader.ReadInt16());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(error::kInputPastEndOfFile, TrapNumberOf([&] { reader.ReadText(); }));
}

// AtEnd must be true although bytes follow the Ctrl-Z, or a loop that reads until the end would
// take the garbage for fields.
TEST(FieldReader, TakesCtrlZAsTheEndOfTheFile) {
  FieldReader reader("one\r\ntwo\r\n\x1A garbage after the end\r\n");
  EXPECT_EQ("one", reader.ReadText());
  EXPECT_EQ("two", reader.ReadText());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(FieldReader, AcceptsALastLineWithoutItsEnd) {
  FieldReader reader("one\ntwo");
  EXPECT_EQ("one", reader.ReadText());
  EXPECT_EQ("two", reader.ReadText());
  EXPECT_TRUE(reader.AtEnd());
}

// ScanField gives an empty field for an empty text, but the reader raises an error instead, so a
// caller can tell a missing value from an empty one.
TEST(FieldReader, RaisesEndOfFileOnAnEmptyFile) {
  FieldReader reader("");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(error::kInputPastEndOfFile, TrapNumberOf([&] { reader.ReadText(); }));
}

// Text without a number gives 0 and raises nothing, so a caller that must tell "abc" from "0" has
// to look at the text itself. Halves go away from zero, not to the even neighbour: 2.5 gives 3.
TEST(TextToInt, TakesTheLeadingNumberRounded) {
  struct Case {
    const char* text;
    std::int32_t want;
    const char* why;
  };
  const Case kCases[] = {
      {"20", 20, "plain digits"},
      {"  -12", -12, "blanks and a sign before the digits"},
      {"+7", 7, "a plus sign"},
      {"20.0", 20, "a fraction of zero, as in 1:2000/20.0"},
      {"2.5", 3, "halves round away from zero"},
      {"-2.5", -3, "negative halves too"},
      {"2.49", 2, "below the half rounds down"},
      {".6", 1, "a fraction without a leading digit"},
      {"12abc", 12, "text after the number is ignored"},
      {"1.2.3", 1, "the number ends at a second point"},
      {"abc", 0, "no number gives 0"},
      {"", 0, "an empty text gives 0"},
      {"-", 0, "a sign alone is no number"},
      {"0032", 32, "leading zeros"},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), "the lowest 32-bit value"},
      {"2147483647", std::numeric_limits<std::int32_t>::max(), "the highest 32-bit value"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, TextToInt32(c.text));
  }
}

// The range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768
// and overflows 16 bits.
TEST(TextToInt, RaisesOverflowBeyondTheRangeOfItsType) {
  struct Case {
    std::string text;
    bool sixteen_bits;
    // 0 means that no error is expected; value_or(0) below gives the same 0 when nothing was
    // raised.
    std::int16_t error;
  };
  const Case kCases[] = {
      {"32767", true, 0},
      {"32767.4", true, 0},
      {"32767.5", true, error::kOverflow},
      {"-32768", true, 0},
      {"-32769", true, error::kOverflow},
      {"70000", true, error::kOverflow},
      {"2147483648", false, error::kOverflow},
      {"-2147483649", false, error::kOverflow},
      {"99999999999999999999999999999", false, error::kOverflow},
      {std::string(400, '9'), false, error::kOverflow},  // beyond even a double
      {std::string(400, '9') + ".5", false, error::kOverflow},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.error, TrapNumberOf([&] { c.sixteen_bits ? TextToInt16(c.text) : TextToInt32(c.text); }).value_or(0));
  }
}

TEST(TextToInt, TakesAFractionTooSmallForADoubleAsZero) {
  // Hundreds of zeros after the point put the number below a double's range;
  // it is still a fraction below a half, not an overflow.
  const std::string zeros(400, '0');
  // The signs, the leading zeros and the missing digit before the point make sure that no way of
  // writing such a number slips past the rule.
  const std::string kCases[] = {
      "0." + zeros + "1",
      "-0." + zeros + "1",
      "  +000." + zeros + "9",
      "." + zeros + "5",
  };
  for (const std::string& text : kCases) {
    SCOPED_TRACE(text);
    // The inner checks compare the values and the outer one makes sure that nothing was raised; an
    // error would skip the inner checks, and its number would show here.
    EXPECT_EQ(0, TrapNumberOf([&] {
                   EXPECT_EQ(0, TextToInt16(text));
                   EXPECT_EQ(0, TextToInt32(text));
                 }).value_or(0));
  }
}

}  // namespace
}  // namespace quoribbs

namespace quoribbs {
namespace {

// The line a field begins on, for messages that send the sysop to it.
TEST(FieldReaderLine, CountsEveryKindOfLineEndOnce) {
  struct Case {
    const char* text;
    std::vector<int> lines;  // of each field in turn
  };
  // A comma does not move the line on, so "a,b" gives 1 twice. CR LF counts as one end, and an
  // empty line is a field with a line of its own.
  const Case kCases[] = {
      {"a\r\nb\r\nc\r\n", {1, 2, 3}},
      {"a\rb\nc", {1, 2, 3}},
      {"a,b\r\nc", {1, 1, 2}},
      {"\"x\r\n", {1}},
      {"\r\n\r\nz", {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    FieldReader reader(c.text);
    std::vector<int> lines;
    while (!reader.AtEnd()) {
      // Line tells of the field about to be read, so it has to be asked before ReadText moves past
      // it.
      lines.push_back(reader.Line());
      reader.ReadText();
    }
    EXPECT_EQ(c.lines, lines);
  }
  FieldReader reader("a\r\nb\r\nc\r\n");
  reader.ReadText();
  // This is the start of "b", position 3, after "a" and its CR LF.
  const std::size_t second = reader.position();
  reader.ReadText();
  EXPECT_EQ(3, reader.Line());
  // Going back must lower the line number too, from 3 to 2; a counter that only grew with each
  // read would still say 3.
  reader.Seek(second);
  EXPECT_EQ(2, reader.Line()) << "after a seek back";
}

}  // namespace
}  // namespace quoribbs
