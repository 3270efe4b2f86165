// What each reader of a file written by another system or program does with
// a damaged one. Every row ends either as the same run as a well-formed file
// would give, or in the error trap: status 1, one log entry naming the error,
// the location and the file, and every state file as it was. A file that
// another system sent, and that cannot be read, is set aside instead: the
// run does what it does without the file, and still ends with status 1 and
// the log entry.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shell/error_trap.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// 1,048,576 letters, far more than a column of a bulletin holds, to show whether a reader passes a
// long field on, cuts it or fails.
const std::string kMegabyte(1 << 20, 'M');
// Two to the power of 32, one more than an unsigned 32-bit number holds. Arithmetic that wrapped
// would make it 0, a believable score, so the overflow has to be noticed during conversion.
const std::string kBeyond32Bits = "4294967296";

// Chooses the configuration and the inputs that Prepare writes: a leaf gets league scores and a
// Hall of Fame from above, a hub gets a downlink's scores and winner from below.
enum class Node { kLeaf, kHub };
// How the row's file lies on the disk. A row's bytes count for kFile, kOtherCase and kLink;
// Prepare ignores them for the other three.
enum class Shape {
  kFile,           // the bytes, under the name the program spells
  kOtherCase,      // the bytes, under that name in the other case
  kDirectory,      // a directory where the file should be
  kLink,           // a symbolic link to a good file of that kind elsewhere
  kPipe,           // a named pipe
  kHuge,           // a file beyond the largest the program reads (sparse)
};

// What all rows for one input file have in common; a row can add to earlier_work and replace
// node_id.
struct Reader {
  Node node;
  std::string file;      // relative to the program's directory, "/" separated
  std::string accessed;  // what the log names, after the program's directory
  std::string node_id;   // what the log names as the node
  // Files a failing run may leave changed besides the run record and the
  // log: the work of the steps before the failing one.
  std::set<std::string> earlier_work;
  bool received = false;  // sent by another system: set aside when it cannot be read
};

// One damaged or unusual file and the result it must have. The rows fill the members by position,
// so a new member belongs at the end, with a default, or the existing rows change their meaning.
struct Row {
  const char* reason;
  std::string bytes;
  // A run that reads normally must leave what a run on this file leaves;
  // nullopt: what a run without the file leaves.
  std::optional<std::string> same_as;
  std::int16_t error = 0;  // 0: the run reads the file normally
  // The LOC number of the log entry, meaningful when error is not 0.
  std::int16_t location = 0;
  Shape shape = Shape::kFile;
  std::set<std::string> earlier_work = {};  // besides the reader's
  std::string detail = "";   // the line the log entry adds: what is wrong with a value
  std::string node_id = "";  // the node the log names, when not the reader's
};

// The text with its "@" made a NUL byte.
std::string WithNul(std::string text) {
  // Lets a row spell a NUL within an ordinary literal, which would otherwise end there on its way
  // into a std::string. "Balti@more" keeps its ten bytes, with the NUL as the sixth. Every "@" is
  // replaced, so the text can have none of its own.
  for (char& c : text) {
    if (c == '@') c = '\0';
  }
  return text;
}

std::string OtherCase(const std::string& path) {
  // The directories keep their case: "inbound/QUOR2.012" becomes "inbound/quor2.012". Without a
  // slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is the name.
  const std::size_t name = path.find_last_of('/') + 1;
  std::string result = path;
  for (std::size_t i = name; i < result.size(); ++i) {
    char& c = result[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return result;
}

// Gives Snapshot its keys, and Check the same spelling when it looks a file up or erases it.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Node 002 (or hub 005 with downlink 012) on the second day of a month, in
// the days when the Hall of Fame winners travel up, with last month's
// bulletins in place.
class HostileInputTest : public testing::CommandTest {
 protected:
  // Set in the clock by Prepare and expected as the date of the log entries.
  static constexpr const char* kDate = "03-02-1997";

  // Returned as separate lines so that the NodeConfiguration test can replace one of them. The
  // last three digits of the identifier are the node code, found again in QQ7002.DAT for the leaf
  // and QUOR7.005 for the hub.
  std::vector<std::string> NodeConfig(Node node) const {
    return {node == Node::kHub ? "QUOR005" : "QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD",
            HostPath("netmail"), HostPath("inbound"), "Baltimore MD", "Y"};
  }
  // The BBS name, four values that only the game uses and the two plays-per-day values; the
  // program reads all seven.
  static std::string GameConfig() { return "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n"; }
  static std::string HubList() { return "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\"\r\n"; }
  static std::string GameScores() {
    return "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Hal\",30,0,0,\"\"\r\n";
  }
  static std::string DownlinkScores() {
    return "\"10\"\r\n\"5\"\r\n\"Eve\",20,\"Twelve\",\"Far MD\"\r\n\"Tom\",40,\"Twelve\",\"Far MD\"\r\n";
  }
  static std::string League() {
    return "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n\"Bob\",7,\"Other\",\"Far\"\r\n";
  }
  static std::string Hof() { return "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n"; }
  static std::string DownlinkWinner() { return "\"Eve\",20,\"Twelve\",\"Far MD\"\r\n"; }

  // Every file a run reads, well-formed; then the row's file in its place.
  void Prepare(const Reader& reader, const std::optional<std::string>& bytes, Shape shape) {
    // Check prepares twice for many rows, so nothing of the run before may remain, be it a .bad
    // file, a log or a new run record.
    ClearHostDirectory();
    console_.Forget();
    clock_.date = kDate;
    // The run record holds day 1 and run 6, so the run under test, on day 2, is run 7. The two
    // bulletins hold plain words that no run would write, which makes a rebuilt bulletin show up
    // in the snapshot.
    std::map<std::string, std::string> files = {
        {"ibbs.cfg", CrLfLines(NodeConfig(reader.node))},
        {"qquor.cfg", GameConfig()},
        {"lstibbs.dat", RunRecordBytes(1, 6)},
        {"qqibbs.lst", "\"03-01-1997\"\r\n"},
        {"qqibbs.sco", GameScores()},
        {"quoribbs.ANS", "last week's scores"},
        {"IBBSHOF.ANS", "last month's hall of fame"},
    };
    if (reader.node == Node::kHub) {
      files["ibbshub.cfg"] = HubList();
      files["inbound/QUOR2.012"] = DownlinkScores();
      files["inbound/qibbshof.012"] = DownlinkWinner();
      // An earlier report of the same downlink, kept by the hub. When the new one is refused, this
      // file must end up as it does in a run that received nothing.
      files["ibbs/quor.012"] = "\"10\"\r\n\"5\"\r\n\"Old\",1,\"Twelve\",\"Far MD\"\r\n";
    } else {
      files["inbound/QQ7002.DAT"] = League();
      files["inbound/QHOF002.DAT"] = Hof();
    }
    // Removes the well-formed copy, which would otherwise stand beside a row's file in the other
    // case or be in the way of a directory, link or pipe. The key is compared exactly, so a Reader
    // must spell the path as it is spelled here.
    files.erase(reader.file);
    for (const auto& [name, content] : files) WriteHostFile(name, content);
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
    if (shape == Shape::kDirectory) {
      MakeHostDirectory(reader.file);
    } else if (shape == Shape::kLink) {
      // The target is well-formed, so a run that followed the link would succeed and fail the
      // test. This shape needs bytes: they are used without a check for nullopt.
      WriteHostFile("secret", *bytes);
      std::filesystem::create_symlink(HostPath("secret"), HostPath(reader.file));
    } else if (shape == Shape::kPipe) {
#ifndef _WIN32
      // Opening a named pipe to read waits for a writer, and none ever comes here, so a run that
      // opened it would hang.
      ASSERT_EQ(0, ::mkfifo(HostPath(reader.file).c_str(), 0600));
#endif
    } else if (shape == Shape::kHuge) {
      // Created empty and then extended to one byte over the limit, so the test need not write
      // that much data.
      WriteHostFile(reader.file, "");
      std::filesystem::resize_file(HostPath(reader.file), FileSystem::kLargestFile + 1);
    } else if (bytes) {
      WriteHostFile(shape == Shape::kOtherCase ? OtherCase(reader.file) : reader.file, *bytes);
    }
  }

  // Every regular file and its content, by name without regard to case, as
  // the program finds them.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      // This test follows links: a link to a regular file is listed with its target's content.
      // Directories and pipes are left out, so Check looks at a kept pipe separately.
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().lexically_relative(dir_).generic_string();
      // A huge file is told by its size: nobody writes into it.
      files[Lower(name)] = entry.file_size() > FileSystem::kLargestFile
                               ? "size " + std::to_string(entry.file_size())
                               : ReadHostFile(name);
    }
    return files;
  }

  // The whole log is compared with this text, so every blank counts. A location that is not
  // negative gets a blank in the place of the minus sign: 53 is written as "LOC:  53", -1 would be
  // "LOC: -1". The line with the detail is left out when the row has none.
  std::string LogEntry(const Reader& reader, const Row& row) const {
    return std::string(74, '-') + "\r\n" + kDate + " 14:02:33 " + ErrorMessageText(row.error) + " LOC: " +
           (row.location >= 0 ? " " : "") + std::to_string(row.location) +
           "\r\n          Node ID: " + (row.node_id.empty() ? reader.node_id : row.node_id) +
           " File Accessed: " + HostPath(reader.accessed) + "\r\n" +
           (row.detail.empty() ? "" : "          " + row.detail + "\r\n");
  }

  // Runs BOTH for every row and judges it in one of three ways. A received file that fails is
  // compared with a run without that file; a row with error 0 with a run on same_as; any other
  // failure with the files as they were before the run. The first two need two runs, each after
  // its own Prepare.
  void Check(const Reader& reader, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(reader.file + ": " + row.reason);
#ifdef _WIN32
      // Windows lets no test plant a link or a named pipe in a directory.
      if (row.shape == Shape::kLink || row.shape == Shape::kPipe) continue;
#endif
      if (row.error != 0 && reader.received) {
        // The reference comes from a real run, not from a list of expected files. Its snapshot has
        // to be taken before the second Prepare, which clears the directory.
        Prepare(reader, std::nullopt, Shape::kFile);
        const ExitStatus expected_status = RunCommand({"BOTH"});
        const std::map<std::string, std::string> expected = Snapshot();
        Prepare(reader, row.bytes, row.shape);
        EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"BOTH"}));
        // Guards the reference itself: if the run without the file failed too, comparing the two
        // would prove nothing about the file.
        EXPECT_NE(ExitStatus::kErrorTrap, expected_status);
        std::map<std::string, std::string> after = Snapshot();
        // The suffix goes on the full name, so inbound/QUOR2.012 is kept as inbound/QUOR2.012.bad
        // in the same directory.
        const std::string kept = reader.file + ".bad";
        // One too large to read is too large to keep: no sender can fill
        // the disk with what the program never deletes.
        const bool huge = row.shape == Shape::kHuge;
        EXPECT_EQ(LogEntry(reader, row) + kDate + " 14:02:33  " +
                      (huge ? "Deleted unread, being too large to keep" : "Kept as " + HostPath(kept)) +
                      "; the run went on without it.\r\n",
                  after["quoribbs.log"]);
        // symlink_status looks at the link and not at its target, so a kept link is told from a
        // copy of the file it points to. For a path that does not exist it returns not_found
        // instead of throwing.
        const auto kept_file = std::filesystem::symlink_status(HostPath(kept));
        EXPECT_EQ(huge                        ? std::filesystem::file_type::not_found
                  : row.shape == Shape::kLink ? std::filesystem::file_type::symlink
                  : row.shape == Shape::kPipe ? std::filesystem::file_type::fifo
                                              : std::filesystem::file_type::regular,
                  kept_file.type())
            << "kept for the sysop as it came";
        // A link has its target's content, a pipe has none and a huge file is gone, so the bytes
        // are compared for plain files alone.
        if (row.shape == Shape::kFile) {
          EXPECT_EQ(row.bytes, after[Lower(kept)]);
        }
        // What a refusal may add, together with the target that Prepare made for a link. These
        // names are not erased from the reference, so a log written by the run without the file
        // fails the comparison.
        for (const std::string& name : {std::string("quoribbs.log"), Lower(kept), std::string("secret")}) {
          after.erase(name);
        }
        EXPECT_TRUE(expected == after) << Difference(expected, after);
        continue;
      }
      if (row.error == 0) {
        // Where same_as has the very bytes of the row, as for a NUL or a megabyte that is passed
        // on, both runs get the same input. The row then shows that such a file is accepted, which
        // rests on the check below that the status is not kErrorTrap.
        Prepare(reader, row.same_as, Shape::kFile);
        const ExitStatus expected_status = RunCommand({"BOTH"});
        std::map<std::string, std::string> expected = Snapshot();
        Prepare(reader, row.bytes, row.shape);
        EXPECT_EQ(expected_status, RunCommand({"BOTH"}));
        EXPECT_NE(ExitStatus::kErrorTrap, expected_status);
        std::map<std::string, std::string> after = Snapshot();
        // The file itself is the input, whatever its name or case.
        expected.erase(Lower(reader.file));
        after.erase(Lower(reader.file));
        EXPECT_TRUE(expected == after) << Difference(expected, after);
        continue;
      }
      Prepare(reader, row.bytes, row.shape);
      // The node's own file failed, so there is no run to compare with: apart from the exceptions
      // erased below, the directory must be the same before and after.
      std::map<std::string, std::string> before = Snapshot();
      EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"BOTH"}));
      std::map<std::string, std::string> after = Snapshot();
      EXPECT_EQ(LogEntry(reader, row), after["quoribbs.log"]);
      // Erased from both sides, as a file may be new after the run, like the log, or changed by
      // it, like the run record.
      for (auto* files : {&before, &after}) {
        files->erase("lstibbs.dat");
        files->erase("quoribbs.log");
        for (const std::string& name : reader.earlier_work) files->erase(Lower(name));
        for (const std::string& name : row.earlier_work) files->erase(Lower(name));
      }
      // Compared inside EXPECT_TRUE so that a failure prints the names from Difference and not
      // whole files, some of them a megabyte long.
      EXPECT_TRUE(before == after) << Difference(before, after);
    }
  }

  static std::string Difference(const std::map<std::string, std::string>& expected,
                                const std::map<std::string, std::string>& actual) {
    std::string text = "files that differ:";
    std::set<std::string> names;
    for (const auto& [name, content] : expected) names.insert(name);
    for (const auto& [name, content] : actual) names.insert(name);
    for (const std::string& name : names) {
      const auto e = expected.find(name), a = actual.find(name);
      // Whether the name is missing on either side is tested first, because the end iterator must
      // not be dereferenced.
      if (e == expected.end() || a == actual.end() || e->second != a->second) text += " " + name;
    }
    return text;
  }
};

TEST_F(HostileInputTest, NodeConfiguration) {
  const Reader reader{Node::kLeaf, "ibbs.cfg", "ibbs.cfg", "N/A", {}};
  std::vector<std::string> lines = NodeConfig(Node::kLeaf);
  const std::string good = CrLfLines(lines);
  auto with = [&](std::size_t index, const std::string& value) {
    std::vector<std::string> changed = lines;
    changed[index] = value;
    return CrLfLines(changed);
  };
  std::string cr_only;
  for (const std::string& line : lines) cr_only += line + "\r";
  // In these tables a third value of good means the same run as on the well-formed file, and {}
  // with error 0 the same as without the file. Error 62 goes with a file that ends too early, 5
  // with a malformed address, 6 with a number too large and 75 with a path that is no plain file.
  // The detail counts what was found: eight lines when the ninth is cut off, 0 when the file is
  // empty.
  const std::vector<Row> rows = {
      {"empty: the first field is past the end", "", {}, 62, 1, Shape::kFile, {},
       "Line 1, the game identifier: missing: the file has 0 of its nine lines"},
      {"cut after eight lines", CrLfLines({lines.begin(), lines.end() - 1}), {}, 62, 1, Shape::kFile, {},
       "Line 9, the kill-file-sent answer, Y or N: missing: the file has 8 of its nine lines"},
      {"an open quote runs to the end of its line", with(7, "\"Baltimore MD"), good},
      {"a NUL is part of the location, and travels in the score file", with(7, WithNul("Balti@more")),
       with(7, WithNul("Balti@more"))},
      {"a location of a megabyte", with(7, kMegabyte), with(7, kMegabyte)},
      {"a node number beyond 32 bits", with(1, "1:2000/" + kBeyond32Bits), {}, 5, 1, Shape::kFile, {},
       "Line 2, the network address: \"1:2000/4294967296\" is not a network address zone:net/node, such as 1:2000/20"},
      {"CR alone ends a line", cr_only, good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A" + "QUOR009\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a directory is no configuration", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, GameConfiguration) {
  const Reader reader{Node::kLeaf, "qquor.cfg", "qquor.cfg", "N/A", {}};
  const std::string good = GameConfig();
  // Six of the seven values are still too few, and the log says how many there were. The value
  // beyond 32 bits stands in one of the four fields that only the game uses; it is never
  // converted, so it causes no overflow. The open quote before the 5 closes at the line end and
  // leaves the same value.
  const std::vector<Row> rows = {
      {"empty", "", {}, 62, 2, Shape::kFile, {},
       "Line 1: the file ends after 0 values; seven are read: the BBS name, four that only the game uses, and the "
       "two plays-per-day values"},
      {"cut after the first header", "\"The Castle\",1,2,3,4,\"10\"\r\n", {}, 62, 2, Shape::kFile, {},
       "Line 1: the file ends after 6 values; seven are read: the BBS name, four that only the game uses, and the "
       "two plays-per-day values"},
      {"an open quote runs to the end of its line", "\"The Castle\",1,2,3,4,\"10\",\"5\r\n", good},
      {"a NUL is part of the BBS name", WithNul("\"The@Castle\",1,2,3,4,\"10\",\"5\"\r\n"),
       WithNul("\"The@Castle\",1,2,3,4,\"10\",\"5\"\r\n")},
      {"a BBS name of a megabyte", "\"" + kMegabyte + "\",1,2,3,4,\"10\",\"5\"\r\n",
       "\"" + kMegabyte + "\",1,2,3,4,\"10\",\"5\"\r\n"},
      {"the unused fields are never numbers", "\"The Castle\"," + kBeyond32Bits + ",2,3,4,\"10\",\"5\"\r\n", good},
      {"CR alone ends a line", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r", good},
      {"no line end after the last field", "\"The Castle\",1,2,3,4,\"10\",\"5\"", good},
      {"Ctrl-Z ends the file", "\"The Castle\",1,2,3,4,\"10\",\"5\"\x1A\",\"junk\"", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a directory is no configuration", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, RunRecord) {
  // A binary record: no fields, no line ends; a short one reads as zeros
  // and bytes beyond the four are kept.
  const Reader reader{Node::kLeaf, "lstibbs.dat", "lstibbs.dat", "N/A", {}};
  // RunRecordBytes puts two bytes of day before two of run, so substr(0, 2) is a day with its run
  // cut off, and same_as spells out the zero run it must be read as. Unlike the text files, this
  // one has to be written by the run, so a directory of its name is an error here and not the same
  // as no file.
  const std::vector<Row> rows = {
      {"empty: run 0, so the cycle starts again at 1", "", RunRecordBytes(0, 0)},
      {"the day alone", RunRecordBytes(1, 0).substr(0, 2), RunRecordBytes(1, 0)},
      {"a Ctrl-Z byte is run 26", RunRecordBytes(1, 0x1A), RunRecordBytes(1, 0x1A)},
      {"a megabyte after the record is kept", RunRecordBytes(1, 6) + kMegabyte, RunRecordBytes(1, 6) + kMegabyte},
      {"found whatever the case of its name", RunRecordBytes(1, 6), RunRecordBytes(1, 6), 0, 0, Shape::kOtherCase},
      {"a directory cannot be replaced", "", {}, 75, 24, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, GameScoreFile) {
  const Reader reader{Node::kLeaf, "qqibbs.sco", "qqibbs.sco", "N/A", {}};
  // Every row that is to reach a player starts with these two records, since the reader expects
  // them first.
  const std::string summaries = "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n";
  const std::string good = GameScores();
  // A player has five values, and the one cut short has three. The open quote stands in the last
  // field, which is empty anyway, so closing it at the line end changes nothing.
  const std::vector<Row> rows = {
      {"empty: no summary records", "", {}, 62, 9},
      {"a player cut short", summaries + "\"Hal\",30,0\r\n", {}, 62, 9},
      {"an open quote runs to the end of its line", summaries + "\"Hal\",30,0,0,\"\r\n", good},
      {"a NUL is part of the name", summaries + WithNul("\"H@l\",30,0,0,\"\"\r\n"),
       summaries + WithNul("\"H@l\",30,0,0,\"\"\r\n")},
      {"a name of a megabyte", summaries + "\"" + kMegabyte + "\",30,0,0,\"\"\r\n",
       summaries + "\"" + kMegabyte + "\",30,0,0,\"\"\r\n"},
      {"a score beyond 32 bits", summaries + "\"Hal\"," + kBeyond32Bits + ",0,0,\"\"\r\n", {}, 6, 9},
      {"CR alone ends a line", "\"Last Month\",0,0,0,\"\"\r\"All Time\",0,0,0,\"\"\r\"Hal\",30,0,0,\"\"\r", good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A\"Zed\",99,0,0,\"\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a directory is no score file", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, DownlinkList) {
  // The two failing rows override the node 012 with N/A: the list is checked as a whole before the
  // run turns to any downlink.
  const Reader reader{Node::kHub, "ibbshub.cfg", "ibbshub.cfg", "012", {"QUOR7.005"}};
  const std::string good = HubList();
  // In the empty row std::string() stands for an empty file, where {} would stand for none. In the
  // Ctrl-Z row a whole entry for 013 follows the mark, and must not become a second downlink.
  const std::vector<Row> rows = {
      {"empty: no downlinks", "", std::string()},
      // The list is checked before any command reads it: nothing is done.
      {"an entry cut short", "\"012\",\"1:500/12\"\r\n", {}, 62, 80, Shape::kFile, {},
       "Line 1: the entry ends after 2 of its four values: node code, network address, BBS name, AHOLD or ACRASH",
       "N/A"},
      {"an open quote runs to the end of its line", "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\r\n", good},
      {"a NUL is part of the BBS name", WithNul("\"012\",\"1:500/12\",\"Tw@lve\",\"AHOLD\"\r\n"),
       WithNul("\"012\",\"1:500/12\",\"Tw@lve\",\"AHOLD\"\r\n")},
      {"a BBS name of a megabyte", "\"012\",\"1:500/12\",\"" + kMegabyte + "\",\"AHOLD\"\r\n",
       "\"012\",\"1:500/12\",\"" + kMegabyte + "\",\"AHOLD\"\r\n"},
      {"a node number beyond 32 bits", "\"012\",\"1:500/" + kBeyond32Bits + "\",\"Twelve\",\"AHOLD\"\r\n", {}, 5, 80,
       Shape::kFile, {},
       "Line 1, the network address: \"1:500/4294967296\" is not a network address zone:net/node, such as 1:2000/20",
       "N/A"},
      {"CR alone ends a line", "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\"\r", good},
      {"no line end after the last field", "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\"", good},
      {"Ctrl-Z ends the file", good + "\x1A\"013\",\"1:500/13\",\"X\",\"AHOLD\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a directory: no downlinks", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, DownlinkScoreFile) {
  // The true at the end marks the file as received, which sends the failing rows through the
  // set-aside checks.
  const Reader reader{Node::kHub, "inbound/QUOR2.012", "inbound/QUOR2.012", "012", {}, true};
  const std::string headers = "\"10\"\r\n\"5\"\r\n";
  const std::string good = DownlinkScores();
  // A second player shows where a damaged record ends: after Eve's open quote Tom must still be
  // read as a record of his own, not as part of her place.
  const std::string tom = "\"Tom\",40,\"Twelve\",\"Far MD\"";
  // There are two locations: 17 when the file cannot be had at all, being a link, a pipe or too
  // large, and 18 when its fields cannot be read. An empty file fails because the two play
  // settings are required before the first player.
  const std::vector<Row> rows = {
      {"empty: no play settings", "", {}, 62, 18},
      {"a player cut short", headers + "\"Eve\",20,\"Twelve\"\r\n", {}, 62, 18},
      {"an open quote runs to the end of its line", headers + "\"Eve\",20,\"Twelve\",\"Far MD\r\n" + tom + "\r\n",
       good},
      {"a NUL is part of the name", headers + WithNul("\"E@e\",20,\"Twelve\",\"Far MD\"\r\n"),
       headers + WithNul("\"E@e\",20,\"Twelve\",\"Far MD\"\r\n")},
      {"a name of a megabyte", headers + "\"" + kMegabyte + "\",20,\"Twelve\",\"Far MD\"\r\n",
       headers + "\"" + kMegabyte + "\",20,\"Twelve\",\"Far MD\"\r\n"},
      {"a score beyond 32 bits", headers + "\"Eve\"," + kBeyond32Bits + ",\"Twelve\",\"Far MD\"\r\n", {}, 6, 18},
      {"CR alone ends a line", "\"10\"\r\"5\"\r\"Eve\",20,\"Twelve\",\"Far MD\"\r" + tom + "\r", good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A\"Zed\",99,\"X\",\"Y\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a link is never followed", good, {}, 75, 17, Shape::kLink},
      {"nor is a pipe opened", "", {}, 75, 17, Shape::kPipe},
      {"a directory: nothing received", "", {}, 0, 0, Shape::kDirectory},
      {"beyond the largest file: refused unread", "", {}, 7, 17, Shape::kHuge},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, DownlinkHallOfFameFile) {
  const Reader reader{Node::kHub, "inbound/qibbshof.012", "inbound/qibbshof.012", "012", {}, true};
  const std::string good = DownlinkWinner();
  // There are no settings ahead of the records here, so an empty file is well-formed and means no
  // winner. This file has a single location, 14, for a link or pipe as well as for a bad field.
  const std::vector<Row> rows = {
      {"empty: no winner", "", std::string()},
      {"a winner cut short", "\"Eve\",20,\"Twelve\"\r\n", {}, 62, 14},
      {"an open quote runs to the end of its line", "\"Eve\",20,\"Twelve\",\"Far MD\r\n", good},
      {"a NUL is part of the name", WithNul("\"E@e\",20,\"Twelve\",\"Far MD\"\r\n"),
       WithNul("\"E@e\",20,\"Twelve\",\"Far MD\"\r\n")},
      {"a name of a megabyte", "\"" + kMegabyte + "\",20,\"Twelve\",\"Far MD\"\r\n",
       "\"" + kMegabyte + "\",20,\"Twelve\",\"Far MD\"\r\n"},
      {"a score beyond 32 bits", "\"Eve\"," + kBeyond32Bits + ",\"Twelve\",\"Far MD\"\r\n", {}, 6, 14},
      {"CR alone ends a line", "\"Eve\",20,\"Twelve\",\"Far MD\"\r", good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A\"Zed\",99,\"X\",\"Y\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a link is never followed", good, {}, 75, 14, Shape::kLink},
      {"nor is a pipe opened", "", {}, 75, 14, Shape::kPipe},
      {"a directory: nothing received", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, LeagueScoreFile) {
  const Reader reader{Node::kLeaf, "inbound/QQ7002.DAT", "inbound/QQ7002.DAT", "N/A", {}, true};
  const std::string good = League();
  const std::string bob = "\"Bob\",7,\"Other\",\"Far\"";
  // The records end up in the columns of a bulletin, so unlike a downlink's scores they are not
  // passed on byte for byte. "A@n" with its NUL must give the same bulletin as "A n", and the
  // megabyte of letters the same as its first 16. Location 52 is for a file that cannot be had, 53
  // for a field that cannot be read.
  const std::vector<Row> rows = {
      {"empty: a bulletin without rows", "", std::string()},
      {"a record cut short", "\"Ann\",50,\"The Castle\"\r\n", {}, 62, 53},
      {"an open quote runs to the end of its line", "\"Ann\",50,\"The Castle\",\"Baltimore MD\r\n" + bob + "\r\n",
       good},
      {"a NUL is shown as a blank", WithNul("\"A@n\",50,\"The Castle\",\"Baltimore MD\"\r\n") + bob + "\r\n",
       "\"A n\",50,\"The Castle\",\"Baltimore MD\"\r\n" + bob + "\r\n"},
      {"a name of a megabyte is cut to its column", "\"" + kMegabyte + "\",50,\"The Castle\",\"Baltimore MD\"\r\n",
       "\"" + kMegabyte.substr(0, 16) + "\",50,\"The Castle\",\"Baltimore MD\"\r\n"},
      {"a score beyond 32 bits", "\"Ann\"," + kBeyond32Bits + ",\"The Castle\",\"Baltimore MD\"\r\n", {}, 6, 53},
      {"CR alone ends a line", "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r" + bob + "\r", good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A\"Zed\",99,\"X\",\"Y\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a link is never followed", good, {}, 75, 52, Shape::kLink},
      {"nor is a pipe opened", "", {}, 75, 52, Shape::kPipe},
      {"a directory: nothing received", "", {}, 0, 0, Shape::kDirectory},
      {"beyond the largest file: refused unread", "", {}, 7, 52, Shape::kHuge},
  };
  Check(reader, rows);
}

TEST_F(HostileInputTest, HallOfFameFile) {
  const Reader reader{Node::kLeaf, "inbound/QHOF002.DAT", "inbound/QHOF002.DAT", "N/A", {}, true};
  const std::string good = Hof();
  // A record has five values here, with the month in front of the four of a league score, so the
  // one cut short after the score has three. The name column again holds 16 characters. Locations
  // 46 and 47 divide the failures as 52 and 53 do for the league scores.
  const std::vector<Row> rows = {
      {"empty: a bulletin without rows", "", std::string()},
      {"a record cut short", "\"2/1997\",\"Ann\",50\r\n", {}, 62, 47},
      {"an open quote runs to the end of its line", "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\r\n", good},
      {"a NUL is shown as a blank", WithNul("\"2/1997\",\"A@n\",50,\"The Castle\",\"Baltimore MD\"\r\n"),
       "\"2/1997\",\"A n\",50,\"The Castle\",\"Baltimore MD\"\r\n"},
      {"a name of a megabyte is cut to its column", "\"2/1997\",\"" + kMegabyte + "\",50,\"The Castle\",\"Baltimore MD\"\r\n",
       "\"2/1997\",\"" + kMegabyte.substr(0, 16) + "\",50,\"The Castle\",\"Baltimore MD\"\r\n"},
      {"a score beyond 32 bits", "\"2/1997\",\"Ann\"," + kBeyond32Bits + ",\"The Castle\",\"Baltimore MD\"\r\n", {}, 6, 47},
      {"CR alone ends a line", "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r", good},
      {"no line end after the last field", good.substr(0, good.size() - 2), good},
      {"Ctrl-Z ends the file", good + "\x1A\"3/1997\",\"Zed\",99,\"X\",\"Y\"\r\n", good},
      {"found whatever the case of its name", good, good, 0, 0, Shape::kOtherCase},
      {"a link is never followed", good, {}, 75, 46, Shape::kLink},
      {"nor is a pipe opened", "", {}, 75, 46, Shape::kPipe},
      {"a directory: nothing received", "", {}, 0, 0, Shape::kDirectory},
  };
  Check(reader, rows);
}

}  // namespace
}  // namespace quoribbs
