#include "common/config_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quoribbs {
namespace {

// The problems of a list fed in pieces of `piece_size` bytes (0: whole), as
// "Line ...: ..." with the error number before it.
std::vector<std::string> ProblemsInPieces(std::string_view text, std::size_t piece_size) {
  std::vector<std::string> problems;
  DownlinkListCheck check("ibbshub.cfg", [&](const ConfigProblem& problem) {
    problems.push_back(std::to_string(problem.ErrorNumber) + " " + ProblemText(problem));
    return true;
  });
  const std::size_t size = piece_size == 0 ? text.size() : piece_size;
  for (std::size_t at = 0; at < text.size() && check.Take(text.substr(at, size)); at += size) {
  }
  check.End();
  return problems;
}

// Whatever the pieces the list comes in, down to single bytes that split a
// CR LF, its problems are those of the whole list, on the lines the field
// reading counts (CR LF, LF and a lone CR each end a line).
TEST(DownlinkListCheck, FindsTheSameProblemsWhereverThePiecesEnd) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<std::string> problems;
  };
  const std::string address = " is not a network address zone:net/node, such as 1:2000/20";
  const Case kCases[] = {
      {"every kind of line end, an entry over two lines and one cut short at the end",
       "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n"
       "\"05\",\"1:300/6\",\"Six\",\"AHOLD\"\n"
       "\"007\"\r"
       "\"1:300/7.1\",\"Seven\",\"HOLD\"\r\n"
       "\"008\",\"1:300/8\",\"Eight\",\"ACRASH\"\r\n"
       "\"009\",\"1:300/9\"",
       {"5 Line 2, the node code: \"05\" is not a three-digit node code, such as 005",
        "5 Line 4, the network address: \"1:300/7.1\"" + address,
        "5 Line 4, the flavour: \"HOLD\" is neither AHOLD nor ACRASH",
        "62 Line 6: the entry ends after 2 of its four values: node code, network address, BBS name, AHOLD or "
        "ACRASH"}},
      {"a Ctrl-Z ends the list", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n\x1A\"05\",\"x\"\r\n", {}},
      {"empty lines are empty values", "\r\n\r\n\r\n\r\n",
       {"5 Line 1, the node code: \"\" is not a three-digit node code, such as 005",
        "5 Line 2, the network address: is empty", "5 Line 4, the flavour: \"\" is neither AHOLD nor ACRASH"}},
      {"a lone CR at the very end", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\"06\"\r",
       {"62 Line 2: the entry ends after 1 of its four values: node code, network address, BBS name, AHOLD or "
        "ACRASH"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.problems, ProblemsInPieces(c.text, 0));
    for (std::size_t piece_size = 1; piece_size < c.text.size(); ++piece_size) {
      SCOPED_TRACE("pieces of " + std::to_string(piece_size));
      EXPECT_EQ(c.problems, ProblemsInPieces(c.text, piece_size));
    }
  }
}

TEST(DownlinkListCheck, StopsWhereTheCallerSays) {
  std::vector<int> lines;
  DownlinkListCheck check("ibbshub.cfg", [&](const ConfigProblem& problem) {
    lines.push_back(problem.Line);
    return false;
  });
  EXPECT_FALSE(check.Take("\"05\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n\"06\",\"1:300/6\",\"Six\",\"AHOLD\"\r\n"));
  EXPECT_FALSE(check.Take("\"07\""));
  check.End();
  EXPECT_EQ(std::vector<int>{1}, lines);
}

}  // namespace
}  // namespace quoribbs
