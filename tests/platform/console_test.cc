/*
 * Pins the exact escape sequence that AnsiColourSequence builds from a DOS foreground and
 * background, with one table row for each rule of the mapping.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

namespace quoribbs {
namespace {

TEST(AnsiColourSequence, MapsDosColoursToAnsi) {
  struct Case {
    int foreground;
    int background;
    const char* want;
    const char* why;
  };
  // In the DOS numbers 8 adds brightness and 16 adds blink. So 14 is 8 + 6, bright brown, and
  // becomes 90 + 3, or 93.
  const Case kCases[] = {
      {7, 0, "\x1b[0;37;40m", "the usual white on black"},
      {1, 4, "\x1b[0;34;41m", "DOS blue and red swap places in ANSI"},
      {3, 6, "\x1b[0;36;43m", "and so do cyan and brown"},
      {2, 5, "\x1b[0;32;45m", "green and magenta keep theirs"},
      {14, 4, "\x1b[0;93;41m", "a bright foreground uses 90-97, not bold"},
      {8, 0, "\x1b[0;90;40m", "dark grey is bright black"},
      {15, 9, "\x1b[0;97;104m", "a bright background uses 100-107"},
      {17, 0, "\x1b[0;34;40m", "a blinking foreground shows steady"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, AnsiColourSequence(c.foreground, c.background));
  }
}

}  // namespace
}  // namespace quoribbs
