#include "inbound/bulletins.h"

#include <gtest/gtest.h>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

const std::string kBbs = "The Castle of Quorquest Realm";  // longer than its column

const std::string kHeading =
    "\x1b[?7h\x1b[255D\x1b[40m\x1b[33m                          INTER-BBS CURRENT SCORES\r\n"
    " \r\n"
    "\x1b[31m                   As Processed 03-15-1997 at 2:02:33 PM\r\n"
    "\x1b[31m-----------------------------------------------------------------------------\r\n";

class ScoreBulletinTest : public testing::InboundTest {
 protected:
  void SetUp() override {
    InboundTest::SetUp();
    Configure("QUOR002", kBbs);
  }
};

TEST_F(ScoreBulletinTest, ListsEveryScoredPlayerInItsColumns) {
  WriteHostFile("inbound/QQ7002.DAT",
                "\"Sixteen Chars Nm\",1250,\"" + kBbs + "\",\"Baltimore MD\"\r\n"
                "\"A Name Longer Than Sixteen\",980,\"" + kBbs + "s\",\"Twenty-Three Chars Loca\"\r\n"
                "\"Zero\",0,\"" + kBbs + "\",\"x\"\r\n"
                "\"Neg\",-45,\"the castle of quorquest realm\",\"Somewhere Far Away In The Hills\"\r\n"
                "\"Evil\x1b[2J\",123456789,\"" + kBbs + "\",\"Here\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(kHeading +
                // This BBS's player in cyan; a name of 16 fills its field; the BBS name is cut to 24.
                "\x1b[32m1   \x1b[36mSixteen Chars Nm\x1b[33m     1250 \x1b[35mThe Castle of Quorquest "
                "\x1b[31mBaltimore MD           \r\n"
                // The same first 24 characters are not the same BBS; a location of 23 ends the row.
                "\x1b[32m2   \x1b[31mA Name Longer Th\x1b[33m      980 \x1b[35mThe Castle of Quorquest "
                "\x1b[31mTwenty-Three Chars Loca\r\n"
                // The score-0 record takes no number; case counts in the comparison.
                "\x1b[32m3   \x1b[31mNeg             \x1b[33m      -45 \x1b[35mthe castle of quorquest "
                "\x1b[31mSomewhere Far Away In T\r\n"
                // A control byte shows as a blank; a score of nine digits widens its field.
                "\x1b[32m4   \x1b[36mEvil [2J        \x1b[33m 123456789 \x1b[35mThe Castle of Quorquest "
                "\x1b[31mHere                   \r\n",
            ReadHostFile("quoribbs.ANS"));
}

TEST_F(ScoreBulletinTest, HoldsOnlyTheHeadingForAnEmptyLeague) {
  WriteHostFile("quoribbs.ans", "an old bulletin with old rows");
  WriteHostFile("inbound/QQ7002.DAT", "");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(kHeading, ReadHostFile("quoribbs.ans")) << "rebuilt whole under the name the game has";
  EXPECT_FALSE(HostFileSpelled("quoribbs.ANS"));
}

TEST_F(ScoreBulletinTest, NumbersPastFourDigitsWidenTheirField) {
  std::string league;
  for (int i = 0; i < 10000; ++i) league += "\"P\",1,\"Other\",\"L\"\r\n";
  WriteHostFile("inbound/QQ7002.DAT", league);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  const std::string bulletin = ReadHostFile("quoribbs.ANS");
  EXPECT_NE(std::string::npos, bulletin.find("\r\n\x1b[32m9999\x1b[31mP "));
  EXPECT_NE(std::string::npos, bulletin.find("\r\n\x1b[32m10000\x1b[31mP "));
}

TEST_F(ScoreBulletinTest, KeepsTheOldBulletinWhenTheLeagueFileIsCutShort) {
  WriteHostFile("quoribbs.ANS", "the old bulletin");
  WriteHostFile("inbound/QQ7002.DAT", "\"Ann\",5,\"Other\",\"L\"\r\n\"Bob\",7\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  EXPECT_EQ("the old bulletin", ReadHostFile("quoribbs.ANS"));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Input past end of file LOC:  53\r\n          Node ID: N/A File Accessed: " +
                                         HostPath("inbound/QQ7002.DAT") + "\r\n"));
}

TEST_F(ScoreBulletinTest, ListsTheHallOfFameInItsColumns) {
  WriteHostFile("inbound/QHOF002.DAT",
                "\"12/1997\",\"Sixteen Chars Nm\",1250,\"" + kBbs + "\",\"Twenty Chars Locatio\"\r\n"
                "\"2/1997\",\"Zero\",0,\"Other\",\"x\"\r\n"
                "\"1/1997\",\"Longer Than Sixteen\",7,\"Other BBS\",\"A Location Of Some Length\"\r\n"
                "\"11/199677\",\"Bad\x7F\",-3,\"Other\",\"L\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(
      "\x1b[?7h\x1b[255D\x1b[40m\x1b[33m                              INTER-BBS SCORES\r\n"
      " \r\n"
      "\x1b[33m                           Quorquest HALL of FAME\r\n"
      "\x1b[31m-----------------------------------------------------------------------------\r\n"
      // A label of 7 and one blank; this BBS's winner in cyan though its name is cut to 22.
      "\x1b[32m12/1997 \x1b[36mSixteen Chars Nm\x1b[33m     1250 \x1b[35mThe Castle of Quorques"
      "\x1b[31mTwenty Chars Locatio\r\n"
      // The score-0 month is left out; a label of 6 and two blanks.
      "\x1b[32m1/1997  \x1b[31mLonger Than Sixt\x1b[33m        7 \x1b[35mOther BBS             "
      "\x1b[31mA Location Of Some L\r\n"
      // A label longer than its field is cut to it; DEL shows as a blank.
      "\x1b[32m11/19967\x1b[31mBad             \x1b[33m       -3 \x1b[35mOther                 "
      "\x1b[31mL                   \r\n",
      ReadHostFile("IBBSHOF.ANS"));
}

// The characters a terminal shows of a row: our own colour sequences are
// the only escapes left in it, and they take no column.
std::size_t VisibleWidth(const std::string& row) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\x1b') {
      i = row.find('m', i);
    } else if (row[i] != '\r' && row[i] != '\n') {
      ++width;
    }
  }
  return width;
}

// Every field of a Hall of Fame record comes from another system, the
// period too: none reaches the caller's terminal raw, and none makes a row
// wider than a screen line, whatever its length.
TEST_F(ScoreBulletinTest, NoFieldFromAnotherSystemReachesTheTerminalRawOrWidensARow) {
  const std::string huge(10 << 20, 'P');
  struct Case {
    std::string period;
    std::string lead;  // the period field as shown
    const char* why;
  };
  const Case kCases[] = {
      {"\x1b[2J", " [2J    ", "a clear-screen sequence"},
      {"\x1b]0;pwned\x07", " ]0;pwne", "an OSC title sequence, cut to the column"},
      {"3/1997\x07", "3/1997  ", "a BEL"},
      {"\xC2\x9B" "2J", " 2J     ", "a CSI in UTF-8"},
      {"M\x84rz\x9B", "M\x84rz\x9B   ", "letters and a sign in CP437, kept"},
      {"M\xC3\xA4rz", "M\xC3\xA4rz   ", "a letter in UTF-8, kept"},
      {huge, "PPPPPPPP", "ten megabytes"},
  };
  const std::string rest = "\x1b[31mAnn             \x1b[33m       50 \x1b[35mOther                 "
                           "\x1b[31mFar                 \r\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    WriteHostFile("inbound/QHOF002.DAT", "\"" + c.period + "\",\"Ann\",50,\"Other\",\"Far\"\r\n");
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
    const std::string bulletin = ReadHostFile("IBBSHOF.ANS");
    const std::string row = bulletin.substr(bulletin.rfind("\x1b[32m"));
    EXPECT_EQ("\x1b[32m" + c.lead + rest, row);
    EXPECT_EQ(76u, VisibleWidth(row));
  }

  // The widest row each bulletin can have: every text longer than its
  // column, the score with the most digits.
  const std::string wide = "\"" + huge + "\",-2147483648,\"" + huge + "\",\"" + huge + "\"\r\n";
  WriteHostFile("inbound/QQ7002.DAT", wide);
  WriteHostFile("inbound/QHOF002.DAT", "\"" + huge + "\"," + wide);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  for (const char* name : {"quoribbs.ANS", "IBBSHOF.ANS"}) {
    const std::string bulletin = ReadHostFile(name);
    EXPECT_GE(80u, VisibleWidth(bulletin.substr(bulletin.rfind("\x1b[32m")))) << name;
  }
}

TEST(BulletinTimeText, ReadsTheHourOnATwelveHourClock) {
  struct Case {
    const char* time;
    const char* want;
  };
  const Case kCases[] = {
      {"14:05:09", "2:05:09 PM"}, {"12:30:00", "12:30:00 PM"}, {"09:15:00", "9:15:00 AM"},
      {"00:15:00", "0:15:00 AM"}, {"23:59:59", "11:59:59 PM"}, {"11:59:59", "11:59:59 AM"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(c.want, BulletinTimeText(c.time));
  }
}

}  // namespace
}  // namespace quoribbs
