/*
 * Pins the text helpers and the small screen, prompt and file helpers that the commands share. The
 * plain tests call pure functions with tables of cases. Those on the fixture work through a
 * Globals whose host is simulated: console_ hands out the queued answers and keeps what was shown,
 * and delay_ notes each pause instead of waiting.
 */
#include "common/common_routines.h"

#include <gtest/gtest.h>

#include "common/screen.h"
#include "platform/trap_error.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

// Letters that follow no separator are lowered, so "NEW YORK" gives "New York". The byte \xC9
// keeps its value but still takes the first place in its word, so the L after it becomes small.
TEST(ProperCase, CapitalisesAfterApostropheBlankHyphenAndFullStop) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"o'BRIEN-SMITH st. louis", "O'Brien-Smith St. Louis"},
      {"mary-jo o'neil", "Mary-Jo O'Neil"},
      {"ST. PAUL", "St. Paul"},
      {"NEW YORK", "New York"},
      {"york-", "York-"},  // a separator in the last position changes nothing
      {"", ""},
      {"x", "X"},
      {"3rd  street", "3rd  Street"},
      {"\xC9LAN", "\xC9lan"},  // only A-Z and a-z change case
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, ProperCase(c.text));
  }
}

// A control character gives one blank however many bytes it takes: the six bytes of the third case
// become three blanks. A lone \x9B stays, since it is a sign in CP437; only after \xC2 or \xC0 is
// it part of a control character.
TEST(ShownText, BlanksEveryControlCharacterAndKeepsEveryLetter) {
  struct Case {
    std::string text;
    std::string want;
    const char* why;
  };
  // Some literals are split after a hex escape because the next character is itself a hex digit:
  // without the split, "\x7F" "d" would be read as one longer escape.
  const Case kCases[] = {
      {"a\x1b[2Jb\tc\x7F" "d\r\n", "a [2Jb c d  ", "C0 controls and DEL"},
      {"a\xC2\x9B" "2Jb", "a 2Jb", "CSI in UTF-8"},
      {"\xC2\x80\xC2\x9F\xC2\x85", "   ", "the first and last C1 controls, and NEL"},
      {"\xC0\x9B[2J\xC1\xBF\xC0\x80", " [2J  ", "ESC, DEL and NUL written too long"},
      {"M\xC3\xBCller \xC2\xA0\xC2\xA9 \xE2\x94\x80 \xF0\x9F\x8E\xB2",
       "M\xC3\xBCller \xC2\xA0\xC2\xA9 \xE2\x94\x80 \xF0\x9F\x8E\xB2", "letters and signs in UTF-8"},
      {"M\x81ller \x9B\x9C \xB3\xC4\xDA \xE9", "M\x81ller \x9B\x9C \xB3\xC4\xDA \xE9",
       "letters, box lines and signs in CP437"},
      {"end\xC2", "end\xC2", "a lead byte at the end"},
      {"\xC2" "A\xC1" "A", "\xC2" "A\xC1" "A", "lead bytes before ASCII"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, ShownText(c.text));
  }
}

TEST(IntToText, WritesDigitsAndASignOnly) {
  EXPECT_EQ("0", IntToText(0));
  EXPECT_EQ("99", IntToText(99));
  EXPECT_EQ("-1", IntToText(-1));
  EXPECT_EQ("-32768", IntToText(-32768));
}

class CommonRoutinesTest : public testing::CommandTest {};

// The separator is kept because callers append a bare file name, as StartUp does with "ibbs.cfg";
// an empty result leaves that name relative.
TEST_F(CommonRoutinesTest, ProgramDirectoryEndsInTheSeparatorOrIsEmpty) {
  struct Case {
    const char* program_path;
    const char* want;
  };
  const Case kCases[] = {
      {"/srv/bbs/game/quoribbs", "/srv/bbs/game/"},
      {"/quoribbs", "/"},
      {"quoribbs", ""},
      {"C:\\GAME\\QUORIBBS.EXE", "C:\\GAME\\"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program_path);
    // Each case changes a copy, so the fixture's own host keeps its program path.
    Platform host = *host_;
    host.ProgramPath = c.program_path;
    const Globals g(host);
    EXPECT_EQ(c.want, ProgramDirectory(g));
  }
}

// The last count turns into 32768, which does not fit in 16 bits, so the sign must be dropped in a
// wider type. A count of 0 still reaches the delay.
TEST_F(CommonRoutinesTest, DelayTicksPausesTheAbsoluteCount) {
  Globals g = NewGlobals();
  DelayTicks(g, 18);
  DelayTicks(g, -18);
  DelayTicks(g, 0);
  DelayTicks(g, -32768);
  EXPECT_EQ((std::vector<int>{18, 18, 0, 32768}), delay_.pauses);
}

// The comma makes two fields of the first answer, and the second has text after its closing quote;
// only the third, quoted as a whole, is one field.
TEST_F(CommonRoutinesTest, PromptLineAsksAgainUntilTheAnswerIsOneField) {
  Globals g = NewGlobals();
  console_.Answer("Baltimore, MD");
  console_.Answer("\"Baltimore\" MD");
  console_.Answer("  \"Baltimore, MD\"  ");
  EXPECT_EQ("Baltimore, MD", PromptLine(g, "City> "));
  EXPECT_EQ(
      "City> Baltimore, MD\n"
      "\n"
      "Redo from start\n"
      "City> \"Baltimore\" MD\n"
      "\n"
      "Redo from start\n"
      "City>   \"Baltimore, MD\"  \n",
      console_.Screen());
}

// Blanks and tabs go only outside the quotes. An empty answer is a valid one and does not bring
// the prompt back.
TEST_F(CommonRoutinesTest, PromptLineTrimsTheAnswer) {
  Globals g = NewGlobals();
  struct Case {
    const char* typed;
    const char* want;
  };
  const Case kCases[] = {
      {"   ", ""},
      {"", ""},
      {"  QUOR002  ", "QUOR002"},
      {"\tc:\\fd\\net", "c:\\fd\\net"},
      {"\"  kept  \"", "  kept  "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    console_.Answer(c.typed);
    EXPECT_EQ(c.want, PromptLine(g, "? "));
  }
}

TEST_F(CommonRoutinesTest, PromptLineEndsTheRunWhenTheInputHasEnded) {
  Globals g = NewGlobals();
  try {
    PromptLine(g, "Your Choice ? ");
    // FAIL leaves the test by a return, not by a throw, so the catch below cannot mistake it for
    // the expected error.
    FAIL() << "the prompt returned without an answer";
  } catch (const TrapError& failure) {
    EXPECT_EQ(error::kInputPastEndOfFile, failure.number());
  }
  EXPECT_EQ("Your Choice ? ", console_.Screen());
}

// Columns count from 1. The long name fills columns 12 to 51, so column 45 is already passed and
// "002" goes to the next line after 44 blanks.
TEST_F(CommonRoutinesTest, PrintAtColumnFillsWithBlanksOrGoesToTheNextLine) {
  Globals g = NewGlobals();
  PrintAtColumn(g, 6, "001");
  PrintAtColumn(g, 12, "A Rather Long Bulletin Board Name Indeed");
  PrintAtColumn(g, 45, "002");
  PrintAtColumn(g, 51, "Short");
  PrintLine(g);
  PrintAtColumn(g, 6, "003");
  EXPECT_EQ(
      "     001   A Rather Long Bulletin Board Name Indeed\n"
      "                                            002   Short\n"
      "     003",
      console_.Screen());
}

// The file is written in capitals and asked for in small letters, so the lookup must ignore case.
TEST_F(CommonRoutinesTest, FileExistsAsksTheFileSystem) {
  Globals g = NewGlobals();
  WriteHostFile("QQUOR.CFG", "x");
  EXPECT_TRUE(FileExists(g, HostPath("qquor.cfg")));
  EXPECT_FALSE(FileExists(g, HostPath("ibbs.cfg")));
}

}  // namespace
}  // namespace quoribbs
