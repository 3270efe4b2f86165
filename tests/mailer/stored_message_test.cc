/*
 * Checks stored netmail messages from single fields up to whole files on disk. The first tests
 * compare padding, dates and StoredMessageBytes with literal bytes, so they alone pin the layout.
 * The directory tests then look for free message numbers in a real temporary directory, through a
 * Globals made by NewRun. The SendFileAttach tests build their expected files with
 * StoredMessageBytes, so they show which values, number and path are used and lean on the earlier
 * tests for the layout. Because a run keeps its directory listings, it matters in these tests
 * whether a file is written before or after NewRun.
 */
#include "mailer/file_attach.h"
#include "mailer/stored_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trap_error.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::TrapNumberOf;
using Files = std::vector<std::string>;

// Joins literal pieces of a file; string_view literals keep their NULs.
std::string Bytes(std::initializer_list<std::string_view> pieces) {
  std::string bytes;
  // A piece written without the sv suffix is measured up to its first NUL, so any piece that holds
  // a NUL needs the suffix or a call to Nuls.
  for (std::string_view piece : pieces) bytes.append(piece);
  return bytes;
}

std::string Nuls(std::size_t count) { return std::string(count, '\0'); }

// Nineteen characters and an explicit NUL, kept by the s suffix: 20 bytes. After the names and the
// subject (36 + 36 + 72 = 144) they fill the header up to offset 164.
const std::string kMarch5th = "05 Mar 97  14:07:09\0"s;

TEST(NulPad, CutsOrFillsWithNulsToExactlyTheWidth) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::string_view want;
    const char* why;
  };
  const Case kCases[] = {
      {"abc", 6, "abc\0\0\0"sv, "a shorter text is followed by NULs"},
      {"abcdef", 6, "abcdef", "a text of the width has no NUL"},
      {"abcdefgh", 6, "abcdef", "a longer text is cut, with no NUL after it"},
      {"", 3, "\0\0\0"sv, "an empty text is all NULs"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // The wanted view carries its own length, so a missing or an extra NUL fails the comparison.
    EXPECT_EQ(c.want, NulPad(c.text, c.width));
  }
}

TEST(TwoDigits, GivesTheLastTwoDigitsWithALeadingZero) {
  struct Case {
    int n;
    const char* want;
  };
  // Years are passed whole: 1997 gives 97, and 2000 gives 00 with both zeros kept.
  const Case kCases[] = {{5, "05"}, {0, "00"}, {12, "12"}, {1997, "97"}, {2000, "00"}, {2026, "26"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(c.want, TwoDigits(c.n));
  }
}

// The base fixture supplies the settable clock and NewGlobals; nothing needs adding here.
class FidoDateTimeTest : public testing::CommandTest {};

TEST_F(FidoDateTimeTest, IsTheClockInTheHeadersTwentyByteForm) {
  struct Case {
    const char* date;
    const char* time;
    std::string want;
    const char* why;
  };
  // The clock's date has the month first and the header's has the day first: 03-05-1997 is 5 March
  // and becomes "05 Mar 97". A day above 12, as in 12-31, would not show up as a wrong month if
  // the two were swapped; 03-05 would.
  const Case kCases[] = {
      {"03-05-1997", "14:07:09", "05 Mar 97  14:07:09\0"s, "day month year, two blanks, the time, a NUL"},
      {"01-01-2000", "00:00:05", "01 Jan 00  00:00:05\0"s, "the year 2000 is 00, midnight is 00"},
      {"12-31-2026", "23:59:59", "31 Dec 26  23:59:59\0"s, "the last second of a year after 1999"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    clock_.date = c.date;
    clock_.time = c.time;
    // Made after the clock is set and anew for each case, so that no case can lean on state left
    // by the one before.
    Globals g = NewGlobals();
    EXPECT_EQ(c.want, FidoDateTime(g));
  }
}

TEST_F(FidoDateTimeTest, NamesEveryMonth) {
  std::string months;
  for (const char* date : {"01-15-1997", "02-15-1997", "03-15-1997", "04-15-1997", "05-15-1997", "06-15-1997",
                           "07-15-1997", "08-15-1997", "09-15-1997", "10-15-1997", "11-15-1997", "12-15-1997"}) {
    clock_.date = date;
    Globals g = NewGlobals();
    // In "15 Jan 97  ..." the day takes offsets 0 and 1 and a blank offset 2, so the month's name
    // is the three characters from offset 3.
    months += FidoDateTime(g).substr(3, 3) + " ";
  }
  EXPECT_EQ("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ", months);
}

// The score mail from node 1:2000/20 to its hub 2:100/1.
StoredMessage ScoreMail() {
  StoredMessage message;
  message.FromName = message.ToName = "Quorquest IBBS";
  message.Subject = "/srv/bbs/quor/OUT/QQ7002.DAT";
  // Origin and destination differ in zone, in net and in node, so swapping the two ends anywhere
  // would change the bytes. The points are not set, and the tests expect no point lines for such a
  // message.
  message.OrigZone = 1, message.OrigNet = 2000, message.OrigNode = 20;
  message.DestZone = 2, message.DestNet = 100, message.DestNode = 1;
  message.Flavour = "AHOLD";
  return message;
}

TEST(StoredMessageBytes, IsTheHeaderThenTheControlLinesAndANul) {
  // The \x01 before FLAGS stands in a literal of its own because a hex escape takes every hex
  // digit that follows, and F is one. INTL and TOPT begin with letters that are not hex digits and
  // need no split.
  const std::string want = Bytes({
      "Quorquest IBBS", Nuls(22),                // from name: 14 characters, 22 NULs to 36
      "Quorquest IBBS", Nuls(22),                // to name, the same
      "/srv/bbs/quor/OUT/QQ7002.DAT", Nuls(44),  // subject: the attached file, 28 + 44 = 72
      "05 Mar 97  14:07:09\0"sv,                 // date and time, 19 characters and a NUL
      "\x00\x00"sv,                              // times read
      "\x01\x00"sv,                              // destination node 1
      "\x14\x00"sv,                              // origin node 20
      "\x00\x00"sv,                              // cost
      "\xD0\x07"sv,                              // origin net 2000 = 0x07D0, low byte first
      "\x64\x00"sv,                              // destination net 100
      Nuls(8),                                   // four unused words: zones and points are not here
      "\x00\x00"sv,                              // reply to
      "\x91\x03"sv,                              // attribute 0x0391: private, file, kill/sent, local, hold
      "\x00\x00"sv,                              // next reply; the header ends at 190
      "\x01INTL 2:100/1 1:2000/20\r",            // destination, then origin, with zones
      "\x01" "FLAGS KFS\r",                      // the mailer deletes the attached file once sent
      "\0"sv,                                    // the end of the empty text
  });
  // Checks the literal itself first: 190 bytes of header, 24 for the INTL line and 11 for the
  // FLAGS line, each with its leading \x01 and closing CR, and one NUL.
  ASSERT_EQ(190u + 24u + 11u + 1u, want.size());
  EXPECT_EQ(want, StoredMessageBytes(ScoreMail(), kMarch5th));
}

TEST(StoredMessageBytes, HeaderWordsAreLittleEndianBitPatterns) {
  // Bytes 164 to 189: times read, destination node, origin node, cost,
  // origin net, destination net, four unused words, reply to, attribute,
  // next reply.
  struct Case {
    // The order here is origin net, origin node, destination net, destination node. The header's
    // order is destination node, origin node, cost, origin net, destination net, so a value's
    // place in a row is not its place in the bytes.
    std::int16_t orig_net, orig_node, dest_net, dest_node;
    std::string_view want;
    const char* why;
  };
  // Worked values: 4660 is 0x1234 and goes out as 34 12; -2 is 0xFFFE and goes out as FE FF;
  // -32768 is 0x8000 and goes out as 00 80. The last row uses 256 and 255 so that a value confined
  // to one byte shows which byte it lands in.
  const Case kCases[] = {
      {2000, 20, 100, 1,
       "\x00\x00" "\x01\x00" "\x14\x00" "\x00\x00" "\xD0\x07" "\x64\x00"
       "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00" "\x91\x03" "\x00\x00"sv,
       "each word at its offset; zones and points stay out of the header"},
      {-1, -2, -32768, 32767,
       "\x00\x00" "\xFF\x7F" "\xFE\xFF" "\x00\x00" "\xFF\xFF" "\x00\x80"
       "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00" "\x91\x03" "\x00\x00"sv,
       "a negative value goes out as its bit pattern"},
      {256, 255, 4660, 0,
       "\x00\x00" "\x00\x00" "\xFF\x00" "\x00\x00" "\x00\x01" "\x34\x12"
       "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00" "\x91\x03" "\x00\x00"sv,
       "the low byte first, the high byte second"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    StoredMessage message = ScoreMail();
    message.OrigNet = c.orig_net, message.OrigNode = c.orig_node;
    message.DestNet = c.dest_net, message.DestNode = c.dest_node;
    // Points that are not zero, so that they would show up if they were written into the four
    // words expected to be zero.
    message.OrigPoint = 7, message.DestPoint = 9;
    const std::string bytes = StoredMessageBytes(message, kMarch5th);
    // substr throws when its start lies past the end, so a short result is stopped here with a
    // plain failure. The 26 bytes compared below are the 13 words from 164 to 190.
    ASSERT_GE(bytes.size(), 190u);
    EXPECT_EQ(c.want, bytes.substr(164, 26));
  }
}

TEST(StoredMessageBytes, OnlyExactlyAHOLDHoldsForPickup) {
  struct Case {
    const char* flavour;
    std::string_view want;  // the attribute word at 186
    const char* why;
  };
  // The two attribute words share 0x0191 and differ in two bits: hold adds 0x0200, giving 0x0391,
  // and crash adds 0x0002, giving 0x0193. Anything other than the exact word AHOLD, even with a
  // blank after it, must come out as crash.
  const Case kCases[] = {
      {"AHOLD", "\x91\x03"sv, "hold: private, file, kill/sent, local and hold (0x0391)"},
      {"ACRASH", "\x93\x01"sv, "crash: private, crash, file, kill/sent and local (0x0193)"},
      {"ahold", "\x93\x01"sv, "the word is matched in its case"},
      {"AHOLD ", "\x93\x01"sv, "the word is matched whole"},
      {"", "\x93\x01"sv, "no flavour is crash"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    StoredMessage message = ScoreMail();
    message.Flavour = c.flavour;
    EXPECT_EQ(c.want, StoredMessageBytes(message, kMarch5th).substr(186, 2));
  }
}

TEST(StoredMessageBytes, ControlLinesGiveZonesAndOnlyTheNonZeroPoints) {
  struct Case {
    std::int16_t orig_point, dest_point;
    std::string_view want;  // everything after the header
    const char* why;
  };
  // The order is fixed as INTL, FLAGS, FMPT, TOPT, and the NUL of the empty text comes after the
  // last control line, whichever that is. 32767 is the largest value that a 16-bit point can hold.
  const Case kCases[] = {
      {0, 0, "\x01INTL 2:100/1 1:2000/20\r\x01" "FLAGS KFS\r\0"sv, "nodes need no point lines"},
      {5, 0, "\x01INTL 2:100/1 1:2000/20\r\x01" "FLAGS KFS\r\x01" "FMPT 5\r\0"sv, "from a point"},
      {0, 9, "\x01INTL 2:100/1 1:2000/20\r\x01" "FLAGS KFS\r\x01TOPT 9\r\0"sv, "to a point"},
      {12345, 32767, "\x01INTL 2:100/1 1:2000/20\r\x01" "FLAGS KFS\r\x01" "FMPT 12345\r\x01TOPT 32767\r\0"sv,
       "between points: FMPT comes before TOPT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    StoredMessage message = ScoreMail();
    message.OrigPoint = c.orig_point, message.DestPoint = c.dest_point;
    const std::string bytes = StoredMessageBytes(message, kMarch5th);
    ASSERT_GE(bytes.size(), 190u);
    EXPECT_EQ(c.want, bytes.substr(190));
  }
}

TEST(StoredMessageBytes, TextFieldsAreCutToTheirWidth) {
  StoredMessage message = ScoreMail();
  message.FromName = std::string(40, 'F');  // longer: cut, and no NUL is left
  message.ToName = std::string(36, 'T');    // exactly the width: no NUL
  message.Subject = std::string(80, 'S');
  const std::string bytes = StoredMessageBytes(message, kMarch5th);
  // With no NUL left in any text field, the fields touch: 36 + 36 + 72 = 144, and the 20 bytes of
  // date and time end at 164. One byte too many in any field would push the date out of place.
  EXPECT_EQ(std::string(36, 'F') + std::string(36, 'T') + std::string(72, 'S') + kMarch5th, bytes.substr(0, 164));
  EXPECT_EQ("\x01INTL", bytes.substr(190, 5)) << "the header stays 190 bytes";
}

// A netmail directory in the program's directory, and runs of the program
// on it: each run has its own file system, and so its own cached listings.
class NetmailTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MakeHostDirectory("netmail");
  }

  Globals NewRun() {
    // Each call replaces the file system and the platform on which the previous Globals was built,
    // so only the latest Globals may be used. The console, clock and delay belong to the fixture
    // and are shared by all runs.
    run_files_ = std::make_unique<HostFileSystem>();
    run_host_ = std::make_unique<Platform>(Platform{*run_files_, console_, clock_, delay_, HostPath("quoribbs")});
    Globals g(*run_host_);
    // The program's directory is given as a host path but the netmail directory as a DOS name, and
    // the paths that come back from the search are DOS names as well.
    g.ProgramDir = HostPath("");
    g.NetmailDir = DosName("netmail");
    // The origin address, 1:2000/20, that WantMessage expects in each message sent.
    g.NodeZone = 1, g.NodeNet = 2000, g.NodeNode = 20;
    return g;
  }

  std::string MessageName(const std::string& file) const { return DosName("netmail\\" + file); }

  // Message files first..last, as a mailer or tosser would have left them.
  void WriteHostMessages(int first, int last) const {
    // One byte is enough, as the search goes by name. The stream is a temporary, closed at the end
    // of the statement, so each file is complete before the next is opened. Equal bounds write a
    // single file.
    for (int n = first; n <= last; ++n) std::ofstream(HostPath("netmail/" + std::to_string(n) + ".msg")) << "x";
  }

  // Declared before the platform so that it is destroyed after it: the platform is built on this
  // file system.
  std::unique_ptr<HostFileSystem> run_files_;
  std::unique_ptr<Platform> run_host_;
};

class FindFreeMessagePathTest : public NetmailTest {};

TEST_F(FindFreeMessagePathTest, IsTheLowestFreeNumberFromTwo) {
  struct Case {
    Files on_disk;
    const char* want;
    const char* why;
  };
  // The rows part two questions: which number is lowest (2 and 4 taken give 3), and which names
  // count as taken. "2.MSG" takes number 2, while "02.msg", "2.txt" and "2.msg.tmp" do not.
  const Case kCases[] = {
      {{}, "2.msg", "1.msg is the tosser's high-water mark, never a message of ours"},
      {{"1.msg"}, "2.msg", "a high-water mark changes nothing"},
      {{"2.msg", "4.msg"}, "3.msg", "a gap is reused"},
      {{"1.msg", "2.msg", "3.msg"}, "4.msg", "after the last one"},
      {{"2.MSG", "3.Msg"}, "4.msg", "names are matched without regard to case"},
      {{"2.msg.tmp", "2.txt", "02.msg"}, "2.msg", "only n.msg is message n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    MakeHostDirectory("netmail");
    for (const std::string& name : c.on_disk) WriteHostFile("netmail/" + name, "x");
    // The run starts once the case's files are in place; files added later could be missing from
    // its cached listing.
    Globals g = NewRun();
    EXPECT_EQ(MessageName(c.want), FindFreeMessagePath(g));
  }
}

TEST_F(FindFreeMessagePathTest, SeesTheMessagesItsRunWrote) {
  WriteHostFile("netmail/2.msg", "x");
  WriteHostFile("netmail/4.msg", "x");
  Globals g = NewRun();
  const std::string third = FindFreeMessagePath(g);
  ASSERT_EQ(MessageName("3.msg"), third);
  // The first search has already listed the directory, so the run's own write must show up in what
  // it remembers. With 2, 3 and 4 taken, the next answer is 5; a stale listing would give 3 again.
  WriteStoredMessage(g, ScoreMail(), third);
  EXPECT_EQ(MessageName("5.msg"), FindFreeMessagePath(g));
}

TEST_F(FindFreeMessagePathTest, EndsAt9999) {
  // Leaves 9999 as the only free number.
  WriteHostMessages(2, 9998);
  {
    // The inner block ends this Globals before the next NewRun replaces the objects under it.
    Globals g = NewRun();
    EXPECT_EQ(MessageName("9999.msg"), FindFreeMessagePath(g));
  }
  WriteHostMessages(9999, 9999);
  // A new run is needed, as 9999.msg was written behind the first one's listing. An empty path is
  // the answer for no free number.
  Globals g = NewRun();
  EXPECT_EQ("", FindFreeMessagePath(g)) << "10000.msg is never used, and 1.msg is not ours to take";
}

class SendFileAttachTest : public NetmailTest {
 protected:
  void SetUp() override {
    NetmailTest::SetUp();
    // The subjects here are host paths in the temporary directory, some of
    // them exactly 71 bytes long.
    if (dir_.size() > 55 || dir_.find_first_of(" ,") != std::string::npos) {
      // With a directory of 55 bytes, the longest ordinary subject here, a slash and the 14
      // characters of OUT/QQ7002.DAT, comes to 70, within the 71 allowed. A blank or comma in the
      // directory would get every attachment refused. Skipping in SetUp keeps the test body from
      // running.
      GTEST_SKIP() << "needs a TMPDIR of at most 30 bytes with no blank or comma";
    }
  }

  // The message that this node (1:2000/20) sends for an attached host path.
  static std::string WantMessage(const std::string& label, const std::string& subject, std::int16_t zone,
                                 std::int16_t net, std::int16_t node, const std::string& flavour) {
    StoredMessage message;
    message.FromName = message.ToName = label;
    message.Subject = subject;
    message.OrigZone = 1, message.OrigNet = 2000, message.OrigNode = 20;
    message.DestZone = zone, message.DestNet = net, message.DestNode = node;
    message.Flavour = flavour;
    // 15 March 1997, 14:02:33 is what the fixture's clock shows when a test does not set it.
    return StoredMessageBytes(message, "15 Mar 97  14:02:33\0"s);
  }
};

TEST_F(SendFileAttachTest, WritesEachMessageUnderTheNextFreeNumber) {
  // Number 1 is present with contents of its own, which must be unchanged at the end.
  WriteHostFile("netmail/1.msg", "\x07\x00"s);
  WriteHostFile("OUT/QQ7002.DAT", "scores");
  WriteHostFile("OUT/QQ7HOF.DAT", "hall of fame");
  Globals g = NewRun();
  // Given in lower case although the file on disk is in upper case; the subject must carry the
  // spelling on disk.
  SendFileAttach(g, "Quorquest IBBS", DosName("out\\qq7002.dat"), 2, 100, 1, "AHOLD");
  SendFileAttach(g, "Quorquest HOF Data", DosName("OUT\\QQ7HOF.DAT"), 3, 4, 5, "ACRASH");

  EXPECT_EQ(WantMessage("Quorquest IBBS", HostPath("OUT/QQ7002.DAT"), 2, 100, 1, "AHOLD"),
            ReadHostFile("netmail/2.msg"))
      << "the subject is the file's absolute host path, as spelt on disk";
  EXPECT_EQ(WantMessage("Quorquest HOF Data", HostPath("OUT/QQ7HOF.DAT"), 3, 4, 5, "ACRASH"),
            ReadHostFile("netmail/3.msg"));
  // The full listing shows that nothing else was left behind, such as a temporary file.
  EXPECT_EQ((Files{"OUT/", "OUT/QQ7002.DAT", "OUT/QQ7HOF.DAT", "netmail/", "netmail/1.msg", "netmail/2.msg",
                   "netmail/3.msg"}),
            ListHostFiles());
  EXPECT_EQ("\x07\x00"s, ReadHostFile("netmail/1.msg"));
}

TEST_F(SendFileAttachTest, RefusesASubjectTheMailerWouldMisread) {
  // A file in the temporary directory whose host path is `length` bytes.
  const auto path_of_length = [&](std::size_t length) { return "p/" + std::string(length - dir_.size() - 3, 'x'); };
  struct Case {
    std::string attached;
    bool refused;
    const char* why;
  };
  const Case kCases[] = {
      {path_of_length(71), false, "71 bytes and a NUL fill the 72-byte field"},
      {path_of_length(72), true, "tossers keep 71 bytes of a subject; the 72nd would be lost"},
      {path_of_length(200), true, "far too long"},
      {"out/QQ7 002.DAT", true, "a blank separates two file names"},
      {"out/QQ7,002.DAT", true, "so does a comma"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    MakeHostDirectory("netmail");
    // The file exists in the refused cases too, so a refusal can only come from its path and not
    // from a missing file.
    WriteHostFile(c.attached, "x");
    Globals g = NewRun();
    const std::optional<int> trap =
        TrapNumberOf([&] { SendFileAttach(g, "Quorquest IBBS", DosName(c.attached), 2, 100, 1, "AHOLD"); });
    if (c.refused) {
      EXPECT_EQ(error::kBadFileName, trap);
      EXPECT_EQ(HostPath(c.attached), g.FileAccessed);
      EXPECT_FALSE(HostFileExists("netmail/2.msg"));
    } else {
      // The trap is read only when the check fails, and then it holds a value.
      EXPECT_FALSE(trap.has_value()) << *trap;
      EXPECT_EQ(WantMessage("Quorquest IBBS", HostPath(c.attached), 2, 100, 1, "AHOLD"),
                ReadHostFile("netmail/2.msg"));
    }
  }
}

TEST_F(SendFileAttachTest, NeverOverwritesAMessageThatAppearedSinceTheSearch) {
  struct Case {
    Files appearing;
    const char* want;
    const char* why;
  };
  const Case kCases[] = {
      {{"2.msg"}, "3.msg", "the number found was taken by another program"},
      {{"2.msg", "3.msg", "4.msg"}, "5.msg", "and the next ones too"},
      {{"3.msg"}, "2.msg", "a message above the free number is no concern"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    MakeHostDirectory("netmail");
    WriteHostFile("QQ7002.DAT", "scores");
    Globals g = NewRun();
    // This search makes the run cache its listing while 2.msg is free. Files written from here on
    // come from outside the run, so the send still starts from 2 and has to find out on creating
    // the file that the number is taken.
    ASSERT_EQ(MessageName("2.msg"), FindFreeMessagePath(g));  // the run has now listed the directory
    Files want_files = {"QQ7002.DAT", "netmail/", "netmail/" + std::string(c.want)};
    for (const std::string& name : c.appearing) {
      WriteHostFile("netmail/" + name, "another program's " + name);
      want_files.push_back("netmail/" + name);
    }
    // In the second case the send starts at 2, finds 2, 3 and 4 taken and settles on 5. In the
    // third, 2 is still free and the new 3.msg plays no part.
    SendFileAttach(g, "Quorquest IBBS", DosName("QQ7002.DAT"), 2, 100, 1, "AHOLD");

    EXPECT_EQ(WantMessage("Quorquest IBBS", HostPath("QQ7002.DAT"), 2, 100, 1, "AHOLD"),
              ReadHostFile("netmail/" + std::string(c.want)));
    for (const std::string& name : c.appearing) EXPECT_EQ("another program's " + name, ReadHostFile("netmail/" + name));
    // The names were added in case order, while ListHostFiles gives them sorted.
    std::sort(want_files.begin(), want_files.end());
    EXPECT_EQ(want_files, ListHostFiles());
  }
}

TEST_F(SendFileAttachTest, PassesOverANumberThatIsNotAFile) {
  // Find-first sees only files, but nothing can be created over these names.
  struct Case {
    // Receives the host path of 2.msg and puts something there that is not a regular file.
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const Case kCases[] = {
      {[](const std::string& path) { std::filesystem::create_directory(path); }, "a directory"},
#ifndef _WIN32  // no symbolic links there
      {[](const std::string& path) { std::filesystem::create_symlink("nowhere", path); }, "a dangling link"},
#endif
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    MakeHostDirectory("netmail");
    WriteHostFile("QQ7002.DAT", "scores");
    // The link's target does not exist, so a test that follows the link reports nothing there
    // although the name is in use. Both cases must therefore move on to 3.msg when 2.msg cannot be
    // created.
    c.make(HostPath("netmail/2.msg"));
    Globals g = NewRun();
    SendFileAttach(g, "Quorquest IBBS", DosName("QQ7002.DAT"), 2, 100, 1, "AHOLD");
    EXPECT_EQ(WantMessage("Quorquest IBBS", HostPath("QQ7002.DAT"), 2, 100, 1, "AHOLD"),
              ReadHostFile("netmail/3.msg"));
  }
}

TEST_F(SendFileAttachTest, EndsInError67WhenEveryNumberIsTaken) {
  WriteHostFile("QQ7002.DAT", "scores");
  WriteHostMessages(2, 9999);
  // Taken after all numbers from 2 to 9999 are filled, for comparison after the failed send.
  const Files before = ListHostFiles();
  Globals g = NewRun();
  EXPECT_EQ(error::kTooManyFiles,
            TrapNumberOf([&] { SendFileAttach(g, "Quorquest IBBS", DosName("QQ7002.DAT"), 2, 100, 1, "AHOLD"); }));
  // The error names the netmail directory, as no single message file is at fault. A refused
  // subject names the attached file instead.
  EXPECT_EQ(DosName("netmail"), g.FileAccessed);
  EXPECT_EQ(before, ListHostFiles()) << "no message and no temporary file";
}

}  // namespace
}  // namespace quoribbs
