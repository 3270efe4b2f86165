/*
 * Tests the CHECK command, which reports on a node's configuration, directories, waiting files and
 * run record without changing a file. Configure lays out a sound node, a test then adds or spoils
 * something, and RunCheck runs the command between two snapshots of the directory, so nearly every
 * test also proves that nothing was written. Shows looks for whole lines of the report. Some tests
 * go on to run OUTBOUND, INBOUND or BOTH and compare what the run does with what CHECK foretold;
 * there CHECK must come first, since a run uses up the files it is asked about.
 */
#include "shell/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/screen.h"
#include "platform/file_system.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// Seven values are read: the BBS name, four that the game alone uses, and the two plays-per-day
// values "10" and "5". Score files from downlinks must carry the same two values, or they are
// refused.
const std::string kGameConfig = "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n";
// Written as qqibbs.sco before each OUTBOUND or BOTH run in these tests.
const std::string kGameScores = "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n";

class CheckTest : public testing::CommandTest {
 protected:
  std::vector<std::string> NodeConfig(const std::string& game_id = "QUOR002", const std::string& kfs = "Y") const {
    return {game_id, "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"), HostPath("inbound"),
            "Baltimore MD", kfs};
  }
  // Everything a sound ordinary node needs, so that a problem reported later comes from what the
  // test changed afterwards. Call it before spoiling anything, as it writes both configuration
  // files anew.
  void Configure(const std::string& game_id = "QUOR002", const std::string& kfs = "Y") {
    WriteHostFile("ibbs.cfg", CrLfLines(NodeConfig(game_id, kfs)));
    WriteHostFile("qquor.cfg", kGameConfig);
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
  // A node that hands its files to the outbound, after an OUTBOUND that
  // listed QUOR1.002 for its hub.
  void ConfigureWithOutboundAndRun() {
    Configure();
    std::vector<std::string> config = NodeConfig();
    // The mark before the path turns the netmail line into an outbound directory, so the run adds
    // its file to an attach list there instead of writing a message.
    config[5] = "BSO:" + HostPath("outbound");
    WriteHostFile("ibbs.cfg", CrLfLines(config));
    MakeHostDirectory("outbound");
    WriteHostFile("qqibbs.sco", kGameScores);
    // A failed ASSERT in a helper leaves the helper but not the test that called it, so the test
    // would go on without the attach list.
    ASSERT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  }
  // Every file below the program's directory with its content; one beyond
  // what the program reads (a sparse one) with its size.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : ListHostFiles()) {
      // Taking the error as a value keeps file_size from throwing on such entries.
      std::error_code no_size;  // a directory, or a link to nothing
      const std::uintmax_t size = std::filesystem::file_size(HostPath(name), no_size);
      // Three kinds of entry: a directory counts by its name alone, a file above the program's
      // limit by its size, and any other by its full content. The size spares reading a huge
      // sparse file into memory twice for each check.
      files[name] = name.ends_with("/")                           ? ""
                    : !no_size && size > FileSystem::kLargestFile ? std::to_string(size) + " bytes"
                                                                  : ReadHostFile(name);
    }
    return files;
  }
  // Runs CHECK and proves that it changed nothing.
  ExitStatus RunCheck() {
    // The screen is emptied first, so what a test reads afterwards is this CHECK's report alone
    // and not the output of an earlier run.
    console_.Forget();
    const std::map<std::string, std::string> before = Snapshot();
    const ExitStatus status = RunCommand({"check"});
    // Covers new, deleted and altered files below the program directory, so a log entry or an
    // advanced run record would fail here too. Comparing inside EXPECT_TRUE keeps the contents of
    // all those files out of the failure message.
    EXPECT_TRUE(before == Snapshot()) << "CHECK changes no file";
    return status;
  }
  // The newlines on both sides make this a match of the entire line. A longer line that merely
  // begins with the text does not count, which several tests rely on to show that a remark is
  // absent.
  bool Shows(const std::string& line) const { return console_.Screen().find("\n" + line + "\n") != std::string::npos; }
};

TEST_F(CheckTest, SaysWhatASoundNodeIsAndWhatWaitsAndChangesNoFile) {
  Configure();
  WriteHostFile("qqibbs.sco", kGameScores);
  // This run comes before the inbound files are written, so it cannot touch them. It leaves run
  // record 1 and a message to the hub, both of which the report must then mention.
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));  // 2.msg attaches QUOR1.002
  // The digits between QQ and the node code 002 order the files: 3 is newer than 2, so QQ3002.DAT
  // is used and QQ2002.DAT is foretold as deleted unread.
  WriteHostFile("inbound/QQ3002.DAT", "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n");
  WriteHostFile("inbound/QQ2002.DAT", "\"Ann\",40,\"The Castle\",\"Baltimore MD\"\r\n");
  WriteHostFile("inbound/QHOF002.DAT", "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n");
  std::string log;
  for (int i = 1; i <= 14; ++i) log += "line " + std::to_string(i) + "\r\n";
  WriteHostFile("quoribbs.log", log + "an \x1b[2J escape\r\n");

  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  // HostPath("") ends with a separator, which the report does not show after the directory.
  const std::string d = HostPath("").substr(0, HostPath("").size() - 1);  // the program directory
  // The whole report is compared, so this test fixes the order and wording of the sections for a
  // node with nothing wrong. The tests after it check single lines.
  EXPECT_EQ("\n"
            "                          Quorquest InterBBS Utility v1.0wc\n" +
                std::string(kMakerNotice) +
                "\n"
                "                                      CHECK\n"
                "Configuration\n"
                "  " + HostPath("ibbs.cfg") + ": read, nothing wrong\n"
                "  " + HostPath("qquor.cfg") + ": read, nothing wrong\n"
                "  " + HostPath("ibbshub.cfg") + ": none, no system hubs from this node\n"
                "Node\n"
                "  Role: ordinary node\n"
                "  Game ID QUOR002 (node code 002), address 1:2000/20\n"
                "  Hub: game ID QUOR001, address 1:100/1, mail to it held\n"
                "  BBS name \"The Castle\", location \"Baltimore MD\", plays per day \"10\" and \"5\"\n"
                "  Kill-file-sent Y: the mailer deletes each file it has sent\n"
                "Directories\n"
                "  program directory " + d + ": short enough for the messages' subjects\n"
                "  working directory " + HostPath("ibbs") + ": exists\n"
                "  netmail directory " + HostPath("netmail") + ": exists, can be read and written\n"
                "  inbound directory " + HostPath("inbound") + ": exists, can be read and written\n"
                "  league files are taken from any sender: there is no sender register " +
                HostPath("ibbs/senders") + "\n"
                "Waiting in the inbound directory for this node\n"
                "  " + HostPath("inbound/QQ3002.DAT") + ": the next INBOUND builds the scores bulletin from it\n"
                "  " + HostPath("inbound/QQ2002.DAT") + ": older; the next INBOUND deletes it unread\n"
                "  " + HostPath("inbound/QHOF002.DAT") + ": the next INBOUND builds the Hall of Fame bulletin from it\n"
                "Handed to the mailer and still there\n"
                "  " + HostPath("netmail/2.msg") + ": " + HostPath("QUOR1.002") + " to 1:100/1, held\n"
                "Run record " + HostPath("lstibbs.dat") + "\n"
                "  the last run was run 1; the next will be run 2\n"
                "  every run works (kill-file-sent Y)\n"
                "League files " + HostPath("ibbs/reports.dat") + "\n"
                "  league score file: none taken yet\n"
                "  Hall of Fame: none taken yet\n"
                "The end of the log " + HostPath("quoribbs.log") + "\n"
                "  line 4\n  line 5\n  line 6\n  line 7\n  line 8\n  line 9\n  line 10\n  line 11\n"
                "  line 12\n  line 13\n  line 14\n"
                "  an  [2J escape\n"
                "Nothing is wrong.\n",
            console_.Screen());

  // The message still names the file that is now gone. CHECK says so, yet the status stays kDone:
  // neither this nor a file set aside earlier counts as a problem.
  std::filesystem::remove(HostPath("QUOR1.002"));
  WriteHostFile("inbound/QQ9002.DAT.bad", "\"Ann\",50\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  EXPECT_TRUE(Shows("  " + HostPath("inbound/QQ9002.DAT") +
                    ".bad...: could not be read and was set aside; no run takes it: "
                    "look at it, then delete it"))
      << console_.Screen();
  EXPECT_TRUE(Shows("  " + HostPath("netmail/2.msg") + ": " + HostPath("QUOR1.002") +
                    " to 1:100/1, held; the attached file is gone"));
}

// A node that hands its files straight to the mailer's binkley-style
// outbound: CHECK looks there, and lists what waits in the attach lists.
TEST_F(CheckTest, LooksIntoTheOutboundOfANodeThatUsesOne) {
  ConfigureWithOutboundAndRun();
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  EXPECT_TRUE(Shows("  outbound directory " + HostPath("outbound") + ": exists, can be read and written"));
  // The list is named after the hub's net and node in hexadecimal, four digits each: for 1:100/1,
  // net 100 is 0064 and node 1 is 0001. The ending hlo stands for held mail, as the hub is set to
  // AHOLD.
  EXPECT_TRUE(Shows("  " + HostPath("outbound/00640001.hlo") + ": " + HostPath("QUOR1.002") )) << console_.Screen();
  // The line ends right after the path. An ordinary node gets a remark here about the length of
  // message subjects, but a node with an outbound writes no such messages.
  EXPECT_TRUE(Shows("  program directory " + HostPath("").substr(0, HostPath("").size() - 1)));

  // Losing the directory afterwards turns the same node into one with a problem, though its
  // configuration has not changed.
  std::filesystem::remove_all(HostPath("outbound"));
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
  EXPECT_TRUE(Shows("  PROBLEM: outbound directory " + HostPath("outbound") + " does not exist"));
}

// An attach list CHECK cannot read is one of its answers: named as a
// problem, and the report goes on to the lists after it and to the end,
// with no log written.
TEST_F(CheckTest, NamesAnAttachListItCannotReadAndGoesOn) {
  ConfigureWithOutboundAndRun();  // 00640001.hlo lists QUOR1.002
  WriteHostFile("outbound/00640001.clo", "");
  // One byte above the largest file the program reads. Resizing extends the file without writing
  // its content, so the test stays quick, and the file must exist first, which is why an empty one
  // is written above.
  std::filesystem::resize_file(HostPath("outbound/00640001.clo"), FileSystem::kLargestFile + 1);

  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
  // The refusal for size appears under the message "Out of memory", the text for this error, and
  // not because memory really ran out.
  EXPECT_TRUE(Shows("  PROBLEM: " + HostPath("outbound/00640001.clo") + " cannot be read: Out of memory"))
      << console_.Screen();
  // The readable list and the sections after it must still appear, which shows that the error was
  // held to the one file.
  EXPECT_TRUE(Shows("  " + HostPath("outbound/00640001.hlo") + ": " + HostPath("QUOR1.002")));
  EXPECT_TRUE(Shows("Run record " + HostPath("lstibbs.dat")));
  // One problem in the total: the unreadable list is counted once, and the rest of the node is
  // sound.
  EXPECT_TRUE(console_.Screen().ends_with("\n1 problem found: see the lines marked PROBLEM.\n")) << console_.Screen();
}

// A value from a file is shown as the bulletins show one: no control
// character of either kind reaches the sysop's terminal, neither the C0
// ones nor the C1 ones written in UTF-8, and letters of CP437 and of
// UTF-8 stay as written.
TEST_F(CheckTest, ShowsNoControlCharacterThatAFileHolds) {
  Configure("QUOR004");
  // The two UTF-8 bytes of the control character U+009B, which some terminals obey like ESC
  // followed by a bracket.
  const std::string csi = "\xC2\x9B";
  std::vector<std::string> config = NodeConfig("QUOR004");
  // Control characters are put into each source the report quotes: both directory and location in
  // ibbs.cfg, a downlink's name, and the log.
  config[5] = "BSO:" + HostPath("out\x1b[2J" + csi + "31mbound");
  // The same letter in two encodings, C3 BC in UTF-8 and the single byte 81 in CP437. Both must
  // come through, so a filter may not simply drop bytes from 80 to 9F.
  config[7] = "Baltimore " + csi + "5m M\xC3\xBCnchen M\x81nchen";
  WriteHostFile("ibbs.cfg", CrLfLines(config));
  WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5\",\"Fi\x1b[2Jve" + csi + "0m\",\"AHOLD\"\r\n");
  WriteHostFile("quoribbs.log", "an " + csi + "[2J escape\x07\r\n");

  // A problem is expected because the outbound directory with the odd name was never made; its
  // line is one of those that quote a file's value.
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
  const std::string& screen = console_.Screen();
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const auto byte = static_cast<unsigned char>(screen[i]);
    const auto next = i + 1 < screen.size() ? static_cast<unsigned char>(screen[i + 1]) : 0;
    // Newline is the one control allowed. The pair C2 80 to C2 9F is tested together, since the
    // second byte alone may be a CP437 letter; a C2 as the very last byte is paired with 0 and
    // passes.
    EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F))
        << "a control character at " << i << " of\n" << screen;
  }
  // Each control character becomes one blank, also when it takes two bytes: ESC before "[2J" and
  // the C1 character before "31m" leave "out [2J 31mbound". The harmless rest of the sequence
  // stays readable.
  for (const std::string& line :
       {"  PROBLEM: outbound directory " + HostPath("out [2J 31mbound") + " does not exist",
        std::string("  BBS name \"The Castle\", location \"Baltimore  5m M\xC3\xBCnchen M\x81nchen\", plays per day "
                    "\"10\" and \"5\""),
        std::string("  Downlink 005 \"Fi [2Jve 0m\", address 1:300/5, mail to it held"),
        std::string("  an  [2J escape ")}) {
    EXPECT_TRUE(Shows(line)) << line << "\n" << screen;
  }
}

// Each kind of mistake is named with its file and line, and CHECK ends with
// status 1; it never stops at the first, and never writes the log.
TEST_F(CheckTest, NamesEveryProblemOfABrokenNode) {
  // One way to break a sound node, and the complete list of problems it must lead to.
  struct Case {
    const char* why;
    std::function<void()> spoil;
    std::vector<std::string> problems;
  };
  auto node_line = [&](std::size_t index, const std::string& value) {
    std::vector<std::string> config = NodeConfig();
    config[index] = value;
    WriteHostFile("ibbs.cfg", CrLfLines(config));
  };
  const std::string address = " is not a network address zone:net/node, such as 1:2000/20";
  // The spoil functions run later, in the loop, when Configure has laid out the node. Until then
  // the table holds just the expected texts.
  const Case kCases[] = {
      {"no ibbs.cfg", [&] { std::filesystem::remove(HostPath("ibbs.cfg")); },
       {HostPath("ibbs.cfg") + " is missing: run quoribbs SETUP"}},
      {"no qquor.cfg", [&] { std::filesystem::remove(HostPath("qquor.cfg")); },
       {HostPath("qquor.cfg") + " is missing: the game writes it; see the README"}},
      {"a point as the hub and a flavour that is neither",
       [&] {
         // Two mistakes in one file must give two problems, each with its own line, which shows
         // that reading goes on after the first.
         std::vector<std::string> config = NodeConfig();
         config[3] = "1:100/10.7";
         config[4] = "HOLD";
         WriteHostFile("ibbs.cfg", CrLfLines(config));
       },
       {HostPath("ibbs.cfg") + ": Line 4, the hub's network address: \"1:100/10.7\"" + address,
        HostPath("ibbs.cfg") + ": Line 5, AHOLD or ACRASH: \"HOLD\" is neither AHOLD nor ACRASH"}},
      {"a short ibbs.cfg",
       [&] {
         std::vector<std::string> config = NodeConfig();
         // Eight lines remain, so the last value is missing and not merely wrong; the report names
         // the line where it should be.
         config.resize(8);
         WriteHostFile("ibbs.cfg", CrLfLines(config));
       },
       {HostPath("ibbs.cfg") +
        ": Line 9, the kill-file-sent answer, Y or N: missing: the file has 8 of its nine lines"}},
      {"a short qquor.cfg", [&] { WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3\r\n"); },
       {HostPath("qquor.cfg") +
        ": Line 1: the file ends after 4 values; seven are read: the BBS name, four that only the game "
        "uses, and the two plays-per-day values"}},
      {"a downlink at a point, and one cut short",
       [&] { WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5.1\",\"Five\",\"AHOLD\"\r\n\"006\",\"1:300/6\"\r\n"); },
       {HostPath("ibbshub.cfg") + ": Line 1, the network address: \"1:300/5.1\"" + address,
        HostPath("ibbshub.cfg") +
            ": Line 2: the entry ends after 2 of its four values: node code, network address, BBS name, "
        "AHOLD or ACRASH"}},
      {"no netmail directory", [&] { std::filesystem::remove(HostPath("netmail")); },
       {"netmail directory " + HostPath("netmail") + " does not exist"}},
      {"no inbound directory", [&] { std::filesystem::remove(HostPath("inbound")); },
       {"inbound directory " + HostPath("inbound") + " does not exist"}},
      {"an empty netmail directory line", [&] { node_line(5, ""); },
       {HostPath("ibbs.cfg") + ": Line 6, the netmail directory: is empty"}},
      {"the outbound's mark without its directory", [&] { node_line(5, "BSO:"); },
       {HostPath("ibbs.cfg") + ": Line 6, the netmail directory: \"BSO:\" names no outbound directory after the "
                               "mark, as BSO:/var/spool/ftn/outbound does"}},
      {"a hub without its working directory",
       [&] {
         // The downlink list is what makes this node a hub, and a hub cannot do without its
         // working directory.
         WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n");
         std::filesystem::remove(HostPath("ibbs"));
       },
       {"the working directory " + HostPath("ibbs") + " does not exist: run quoribbs SETUP"}},
      {"a downlink's file with other play settings",
       [&] {
         WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n");
         // The file says 9 plays where the node's own configuration says "10"; the second value
         // agrees. One difference is enough for the refusal.
         WriteHostFile("inbound/QUOR4.005", "\"9\"\r\n\"5\"\r\n\"Eve\",3,\"Five\",\"Far\"\r\n");
       },
       {HostPath("inbound/QUOR4.005") +
        " was written with other plays-per-day values than \"10\" and \"5\": OUTBOUND refuses it"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    // A fresh sound node for each case, so mistakes do not add up from one case to the next.
    Configure();
    c.spoil();
    EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
    for (const std::string& problem : c.problems) {
      const std::string line = "  PROBLEM: " + problem;
      EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    }
    // The total at the end must equal the number of problems listed in the case. A problem that is
    // reported but not listed therefore fails the test too, and the singular and plural wording is
    // checked on the way.
    const std::string count = std::to_string(c.problems.size()) +
                              (c.problems.size() == 1 ? " problem" : " problems") +
                              " found: see the lines marked PROBLEM.\n";
    EXPECT_TRUE(console_.Screen().ends_with(count)) << console_.Screen();
  }
}

// A list damaged throughout shows its first ten problems and counts the
// others, however long it is.
TEST_F(CheckTest, ShowsTheFirstProblemsOfADamagedDownlinkListAndCountsTheRest) {
  Configure();
  std::string list;
  // A hundred entries that are whole but have a two-digit node code, so each line of the list is a
  // problem of its own.
  for (int i = 0; i < 100; ++i) list += "\"05\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n";
  WriteHostFile("ibbshub.cfg", list);
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
  std::string shown;
  for (int line = 1; line <= 10; ++line) {
    shown += "  PROBLEM: " + HostPath("ibbshub.cfg") + ": Line " + std::to_string(line) +
             ", the node code: \"05\" is not a three-digit node code, such as 005\n";
  }
  // 100 less the ten shown leaves 90. The heading of the next section is part of the text searched
  // for, which proves that nothing more is listed in between.
  shown += "  PROBLEM: " + HostPath("ibbshub.cfg") + ": 90 more problems in later lines\nNode\n";
  EXPECT_NE(std::string::npos, console_.Screen().find("qquor.cfg: read, nothing wrong\n" + shown)) << console_.Screen();
}

// A downlink list that no run takes still says which downlinks are meant:
// every whole entry is shown with what waits from it, whatever the damage.
TEST_F(CheckTest, ShowsTheWholeEntriesOfADamagedDownlinkList) {
  struct Case {
    const char* why;
    std::string last_entry;
    std::string downlinks;
  };
  // An entry is whole when it has all four values. The one cut short after two is left out, giving
  // 2 downlinks, while the one with the wrong flavour still names a downlink and is counted,
  // giving 3.
  const Case kCases[] = {
      {"the last entry cut short", "\"007\",\"1:300/7\"\r\n", "2 downlink(s)"},
      {"the last entry's flavour wrong", "\"007\",\"1:300/7\",\"Seven\",\"HOLD\"\r\n", "3 downlink(s)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure("QUOR004");
    WriteHostFile("ibbshub.cfg",
                  "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n\"006\",\"1:300/6\",\"Six\",\"ACRASH\"\r\n" + c.last_entry);
    // Comes from downlink 006, a sound entry ahead of the damaged one, so its waiting file must
    // still be reported.
    WriteHostFile("inbound/QUOR3.006", "\"10\"\r\n\"5\"\r\n\"Eve\",3,\"Six\",\"Far\"\r\n");
    EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
    for (const std::string& line : {"  Role: Regional hub, " + c.downlinks,
                                    std::string("  Downlink 005 \"Five\", address 1:300/5, mail to it held"),
                                    std::string("  Downlink 006 \"Six\", address 1:300/6, mail to it crashed"),
                                    "  " + HostPath("inbound/QUOR3.006") + ": the next OUTBOUND takes its players"}) {
      EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    }
  }
}

// The same files wait on every node; what CHECK says of them depends on the game ID and the
// downlink list. An ordinary node leaves a downlink's score file unmentioned, a regional hub also
// forwards the league file, and the coordinator neither has a hub line nor builds a bulletin from
// an inbound league file.
TEST_F(CheckTest, SaysTheRoleAndWhatTheNextRunTakesOnEveryKindOfNode) {
  struct Case {
    const char* game_id;
    std::string downlinks;  // the downlink list, empty for none
    std::vector<std::string> shown;
    // Lines that would be right for another role and must not appear for this one.
    std::vector<std::string> not_shown;
  };
  const std::string in = HostPath("inbound/") ;
  const std::string two = "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n\"006\",\"1:300/6\",\"Six\",\"ACRASH\"\r\n";
  const Case kCases[] = {
      {"QUOR002",
       "",
       {"  Role: ordinary node", "  " + in + "QQ7002.DAT: the next INBOUND builds the scores bulletin from it"},
       {"  " + in + "QUOR3.005: the next OUTBOUND takes its players"}},
      {"QUOR004",
       two,
       {"  Role: Regional hub, 2 downlink(s)", "  Hub: game ID QUOR001, address 1:100/1, mail to it held",
        "  Downlink 005 \"Five\", address 1:300/5, mail to it held",
        "  Downlink 006 \"Six\", address 1:300/6, mail to it crashed",
        "  " + in + "QQ7004.DAT: the next INBOUND builds the scores bulletin from it and forwards it",
        "  " + in + "QUOR3.005: the next OUTBOUND takes its players",
        "  " + in + "QUOR2.005: older; the next OUTBOUND deletes it unread",
        "  " + in + "qibbshof.006: came after day 3; the next OUTBOUND deletes it unread"},
       {}},
      {"QUOR001",
       two,
       {"  Role: League coordinator, 2 downlink(s)", "  " + in + "QUOR3.005: the next OUTBOUND takes its players"},
       {"  Hub: game ID QUOR001, address 1:100/1, mail to it held",
        "  " + in + "QQ7001.DAT: the next INBOUND builds the scores bulletin from it"}},
      {"QUOR001", "", {"  Role: League coordinator"}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.game_id) + (c.downlinks.empty() ? "" : " with downlinks"));
    ClearHostDirectory();
    Configure(c.game_id);
    if (!c.downlinks.empty()) WriteHostFile("ibbshub.cfg", c.downlinks);
    // Takes the three digits after QUOR, so the league file is addressed to the node under test:
    // QQ7002.DAT for QUOR002.
    const std::string code = std::string(c.game_id).substr(4);
    WriteHostFile("inbound/QQ7" + code + ".DAT", "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n");
    // Two runs of the same downlink: number 3 is the newer and is taken, number 2 is foretold as
    // deleted unread.
    for (const char* name : {"QUOR3.005", "QUOR2.005"}) {
      WriteHostFile(std::string("inbound/") + name, "\"10\"\r\n\"5\"\r\n\"Eve\",3,\"Five\",\"Far\"\r\n");
    }
    // The test clock stands at day 15 and winners are taken up to day 3 of the month, so this
    // sound file is foretold as deleted.
    WriteHostFile("inbound/qibbshof.006", "\"Sue\",9,\"Six\",\"Far\"\r\n");
    EXPECT_EQ(ExitStatus::kDone, RunCheck());
    for (const std::string& line : c.shown) EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    for (const std::string& line : c.not_shown) EXPECT_FALSE(Shows(line)) << line;
  }
}

// What CHECK says of a downlink's score files is what the next OUTBOUND
// then does: it reads them as the run reads them, so a damaged or planted
// file is foretold as set aside, and the next newest as taken.
TEST_F(CheckTest, ForetellsWhatOutboundDoesWithADownlinksScoreFiles) {
  const std::string in = HostPath("inbound/");
  const std::string good = "\"10\"\r\n\"5\"\r\n\"Eve\",3,\"Five\",\"Far\"\r\n";
  const std::string older = "\"10\"\r\n\"5\"\r\n\"Dee\",2,\"Five\",\"Far\"\r\n";
  // The player's record stops after two of its four values, so reading it runs past the end of the
  // file.
  const std::string damaged = "\"10\"\r\n\"5\"\r\n\"Eve\",3\r\n";
  const std::string taken = ": the next OUTBOUND takes its players";
  const std::string set_aside = "): the next OUTBOUND sets it aside and goes on without it";
  struct Case {
    const char* why;
    std::string newest;  // QUOR3.005: its bytes, "link" or "dangling"
    std::vector<std::string> shown;
    bool set_aside;    // what OUTBOUND then does with it
    std::string copy;  // and the players it then takes; "" none
  };
  // Two outcomes must be kept apart. A file that cannot be read is set aside and the next newest,
  // QUOR2.005, is taken instead. A file with other play settings is refused where it is, and the
  // older one is not taken in its place, so no players come from this downlink at all.
  const Case kCases[] = {
      {"a damaged record",
       damaged,
       {"  PROBLEM: " + in + "QUOR3.005 cannot be read (Input past end of file" + set_aside,
        "  " + in + "QUOR2.005" + taken},
       true,
       older},
      {"a link to a sound file",
       "link",
       {"  PROBLEM: " + in + "QUOR3.005 cannot be read (Path/File access error" + set_aside,
        "  " + in + "QUOR2.005" + taken},
       true,
       older},
      {"a link to nothing",
       "dangling",
       {"  PROBLEM: " + in + "QUOR3.005 cannot be read (Path/File access error" + set_aside,
        "  " + in + "QUOR2.005" + taken},
       true,
       older},
      {"other play settings are refused before the records are read",
       "\"10\"\r\n\"6\"\r\n\"Eve\",3\r\n",
       {"  PROBLEM: " + in +
            "QUOR3.005 was written with other plays-per-day values than \"10\" and \"5\": OUTBOUND refuses it",
        "  " + in + "QUOR2.005: older; the next OUTBOUND deletes it unread"},
       false,
       ""},
      {"a sound file",
       good,
       {"  " + in + "QUOR3.005" + taken, "  " + in + "QUOR2.005: older; the next OUTBOUND deletes it unread"},
       false,
       good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure("QUOR004");
    WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n");
    WriteHostFile("qqibbs.lst", "\"03-14-1997\"\r\n");
    WriteHostFile("qqibbs.sco", kGameScores);
    WriteHostFile("inbound/QUOR2.005", older);
    // A sound file outside the inbound directory for the link to point at. Even then the link must
    // be refused, so it is the link that counts and not its content.
    WriteHostFile("elsewhere", good);
    if (c.newest == "link" || c.newest == "dangling") {
      // Where the system does not let the test make links, the case is skipped.
      if (!MakeLink(HostPath(c.newest == "link" ? "elsewhere" : "gone"), in + "QUOR3.005")) continue;
    } else {
      WriteHostFile("inbound/QUOR3.005", c.newest);
    }
    // Must run before OUTBOUND, which moves or deletes the files. The status is not compared,
    // since it differs between the cases.
    RunCheck();
    for (const std::string& line : c.shown) EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    // Setting a file aside ends the run with the error status although the run goes on with the
    // other files. A refusal for play settings does not.
    EXPECT_EQ(c.set_aside ? ExitStatus::kErrorTrap : ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    // is_symlink looks at the link itself, so a link to nothing is found under its new name as
    // well.
    EXPECT_EQ(c.set_aside,
              std::filesystem::is_symlink(in + "QUOR3.005.bad") || HostFileExists("inbound/QUOR3.005.bad"));
    // The working directory's copy shows whose players were taken: Dee's when the older file stood
    // in, Eve's from the sound one, and no copy after a refusal.
    EXPECT_EQ(c.copy, HostFileExists("ibbs/quor.005") ? ReadHostFile("ibbs/quor.005") : "");
  }
}

// The league's files and a downlink's winners are foretold the same way.
TEST_F(CheckTest, ForetellsWhichReceivedFilesTheRunsSetAside) {
  const std::string in = HostPath("inbound/");
  const std::string set_aside = " cannot be read (Input past end of file): the next ";
  {
    SCOPED_TRACE("the league's files on an ordinary node");
    Configure();
    // QQ9002.DAT is the newest but its record is cut short, so the bulletin must come from
    // QQ4002.DAT, the next one down.
    WriteHostFile("inbound/QQ9002.DAT", "\"Ann\",50\r\n");
    WriteHostFile("inbound/QQ4002.DAT", "\"Four\",5,\"X\",\"Y\"\r\n");
    WriteHostFile("inbound/QHOF002.DAT", "\"2/1997\",\"Ann\"\r\n");
    RunCheck();
    for (const std::string& line :
         {"  PROBLEM: " + in + "QQ9002.DAT" + set_aside + "INBOUND sets it aside and goes on without it",
          "  " + in + "QQ4002.DAT: the next INBOUND builds the scores bulletin from it",
          "  PROBLEM: " + in + "QHOF002.DAT" + set_aside + "INBOUND sets it aside and goes on without it"}) {
      EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    }
    // The damaged Hall of Fame file may not be foretold as used in addition to being named a
    // problem.
    EXPECT_FALSE(Shows("  " + in + "QHOF002.DAT: the next INBOUND builds the Hall of Fame bulletin from it"));
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
    EXPECT_TRUE(HostFileExists("inbound/QQ9002.DAT.bad"));
    EXPECT_TRUE(HostFileExists("inbound/QHOF002.DAT.bad"));
    // The name stands in QQ4002.DAT alone, so finding it in the bulletin proves that INBOUND went
    // on to the older file.
    EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("Four"));
  }
  {
    SCOPED_TRACE("a downlink's winners in the days they are taken");
    ClearHostDirectory();
    // Day 2 lies within the days in which winners are taken. On the usual day 15 the file would be
    // deleted unread and its damage would never come up.
    clock_.date = "03-02-1997";
    Configure("QUOR004");
    WriteHostFile("ibbshub.cfg", "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n");
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    WriteHostFile("qqibbs.sco", kGameScores);
    WriteHostFile("inbound/qibbshof.005", "\"Sue\",9\r\n");
    RunCheck();
    const std::string line =
        "  PROBLEM: " + in + "qibbshof.005" + set_aside + "OUTBOUND sets it aside and goes on without it";
    EXPECT_TRUE(Shows(line)) << line << "\n" << console_.Screen();
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
    EXPECT_TRUE(HostFileExists("inbound/qibbshof.005.bad"));
  }
}

// CHECK is not a run: it neither advances the run record nor is stopped by
// the once-a-day check, and it says whether the day's run is done.
TEST_F(CheckTest, TellsWhetherTodaysRunIsDoneWithoutUsingItUp) {
  // With kill-file-sent N the node works once a day, so the report has to say whether that day's
  // run is still open.
  Configure("QUOR002", "N");
  WriteHostFile("qqibbs.sco", kGameScores);
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  EXPECT_TRUE(Shows("  none yet: the first run will be run 1"));
  // Even the first CHECK on a new node must not create the run record, or the first real run would
  // not be run 1.
  EXPECT_FALSE(HostFileExists("lstibbs.dat"));

  // A record of run 6 on day 14. The clock says day 15, so today's run is still to come and will
  // be run 7.
  WriteHostFile("lstibbs.dat", RunRecordBytes(14, 6));
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  EXPECT_TRUE(Shows("  the last run was run 6; the next will be run 7"));
  EXPECT_TRUE(Shows("  the last finished run was on day 14 of the month; today's run is still to come"));

  // Runs after two CHECKs on the same day and must still work, which shows that they did not use
  // up the day's run.
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"BOTH"}));
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
  EXPECT_TRUE(Shows("  Kill-file-sent N: quoribbs works once a day"));
  EXPECT_TRUE(Shows("  the last finished run was today: today's run is done, the next can work tomorrow"));
  // Day 15 and run 7, as BOTH left it: the CHECK after the run did not count itself as run 8.
  EXPECT_EQ(RunRecordBytes(15, 7), ReadHostFile("lstibbs.dat"));
}

// What a killed run left half written is the next run's to clear away;
// CHECK leaves it, as it leaves every file.
TEST_F(CheckTest, LeavesTheTemporaryFilesOfAKilledRun) {
  Configure();
  // One in each directory the program writes to: its own, the working directory and the netmail
  // directory. RunCheck's comparison of snapshots is what proves that they are still there.
  for (const char* name : {".quoribbs-Ab3xYz", "ibbs/.quoribbs-Cd4xYz", "netmail/.quoribbs-Ef5xYz"}) {
    WriteHostFile(name, "part of a file");
  }
  EXPECT_EQ(ExitStatus::kDone, RunCheck());
}

TEST_F(CheckTest, NamesAProgramDirectoryTooLongForTheMessagesSubjects) {
  // Sixty characters plus "/ibbs/QQ99002.DAT" already make 77 before the path of the test's
  // directory is added. A message's subject field has 72 bytes and must hold the whole path of the
  // attached file.
  const std::string deep = std::string(60, 'd');
  MakeHostDirectory(deep);
  // Moves the program directory, where both configuration files are looked for, so they are
  // written below it. The netmail and inbound directories stay outside, because the configuration
  // names them by full path.
  program_path_ = HostPath(deep + "/quoribbs");
  WriteHostFile(deep + "/ibbs.cfg", CrLfLines(NodeConfig()));
  WriteHostFile(deep + "/qquor.cfg", kGameConfig);
  MakeHostDirectory("netmail");
  MakeHostDirectory("inbound");
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCheck());
  // The report quotes the path it tried, so the sysop can see which name would not fit.
  EXPECT_TRUE(Shows("  PROBLEM: the program directory " + HostPath(deep) +
                    " is too long for the messages' subjects, or holds a blank or a comma: " +
                    HostPath(deep + "/ibbs/QQ99002.DAT")))
      << console_.Screen();
}

}  // namespace
}  // namespace quoribbs
