/*
 * Tests HostFileSystem on real files in a temporary directory: which host file a DOS name reaches,
 * which error number and file name a failure carries, and what is left on disk afterwards. Most
 * tests act through DosName and then check with helpers that go straight to the host, so a wrong
 * cached listing cannot hide a wrong result. Each HostFileSystem keeps the directory listings it
 * has read, and the last tests check that they follow the program's own changes. Other tests play
 * a second program at work in the same directory, by holding a file, planting one or running a
 * clean-up in another thread.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir_test.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

using testing::TempDirTest;
using testing::TrapNumberOf;
using Files = std::vector<std::string>;

// Every byte value a data file may hold, those a text conversion would touch
// included: NUL, CR, LF, the DOS end-of-file mark and the high half.
std::string AllByteValues() {
  std::string bytes;
  // The counter is an int because one of a single byte would wrap before it reached 256, and the
  // loop would not end.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

class FileSystemTest : public TempDirTest {
 protected:
  // One file system serves a whole test, so the listings it keeps carry over from one step to the
  // next. Tests whose table rows change the files behind its back make a new one for each row.
  HostFileSystem files_;
};

TEST_F(FileSystemTest, NamesDifferingInCaseOrSeparatorReachOneFile) {
  WriteHostFile("IBBS/qibbshof.DAT", "old;");
  files_.Append(DosName("ibbs\\QIBBSHOF.dat"), "appended;");
  // Read is an argument, so it has finished before Replace starts to write. The new content is
  // therefore the old and the appended text with the last word added.
  files_.Replace(DosName("Ibbs/QibbsHof.Dat"), files_.Read(DosName("IBBS\\qibbshof.DAT")) + "replaced");
  EXPECT_EQ("old;appended;replaced", files_.Read(DosName("ibbs\\qibbshof.dat")));
  EXPECT_EQ(HostPath("IBBS/qibbshof.DAT"), files_.HostPath(DosName("ibbs\\qibbshof.dat")));
  // On a host that tells case apart, a spelling that was not resolved would have made a second
  // file, and it would show here.
  EXPECT_EQ((Files{"IBBS/", "IBBS/qibbshof.DAT"}), ListHostFiles());
}

TEST_F(FileSystemTest, NewFilesAndDirectoriesGetTheSpellingGiven) {
  MakeHostDirectory("IBBS");
  files_.MakeDirectory(DosName("ibbs\\InBound"));
  // The given spelling counts only for the part that is new. The directory was made as InBound, so
  // the file goes there although the name says inbound.
  files_.Append(DosName("ibbs\\inbound\\QQ7002.Dat"), "a");
  files_.Replace(DosName("IBBS\\INBOUND\\lstibbs.dat"), "b");
  files_.Append(DosName("ibbs\\Error.Log"), "c");
  EXPECT_EQ((Files{"IBBS/", "IBBS/Error.Log", "IBBS/InBound/", "IBBS/InBound/QQ7002.Dat", "IBBS/InBound/lstibbs.dat"}),
            ListHostFiles());
}

TEST_F(FileSystemTest, ExistsFindsRegularFilesLikeDosFindFirst) {
  const std::string long_name(100, 'q');
  WriteHostFile("IBBS/QIBBSHOF.DAT", "");
  WriteHostFile("IBBS/qq7002.dat", "");
  WriteHostFile("IBBS/" + long_name + ".DAT", "");
  MakeHostDirectory("IBBS/OUTBOUND");
  // This directory has a file's name on purpose: it matches *.dat and folder.*, and Exists has to
  // look at the kind of an entry as well as its name.
  MakeHostDirectory("IBBS/folder.dat");
  MakeHostDirectory("DIRSONLY/a");
  struct Case {
    std::string name;
    bool want;
    const char* why;
  };
  // Exists answers false where other operations raise an error: Read of the empty name is error 64
  // in the next test, but here it is just a name that no file has. The NUL is added as a string of
  // one character, because a literal would end at it.
  const Case kCases[] = {
      {DosName("IBBS\\QIBBSHOF.DAT"), true, "the exact spelling"},
      {DosName("ibbs\\qibbshof.dat"), true, "case is ignored in every component"},
      {DosName("ibbs\\QQ????.DAT"), true, "? is one character"},
      {DosName("ibbs\\QQ???.DAT"), false, "and never two"},
      {DosName("ibbs\\*.dat"), true, "* is any run"},
      {DosName("ibbs\\q*7*.*"), true, "several wildcards"},
      {DosName("ibbs\\*.msg"), false, "no file matches"},
      {DosName("ibbs\\outbound"), false, "a directory is not a file"},
      {DosName("ibbs\\folder.*"), false, "nor when a wildcard matches only a directory"},
      {DosName("dirsonly\\*"), false, "nor in a directory that holds only directories"},
      {DosName("ibbs"), false, "nor the directory itself"},
      {DosName("ibbs\\"), false, "nor with a trailing separator"},
      {DosName("ibbs\\" + long_name + ".dat"), true, "names longer than 64 characters work"},
      {DosName("ib?s\\qq7002.dat"), false, "a wildcard in a directory is never a match"},
      {DosName("*\\qq7002.dat"), false, "not even *"},
      {DosName("ibbs\\missing.dat"), false, "a missing file"},
      {DosName("nodir\\qq7002.dat"), false, "a missing directory"},
      {DosName("ibbs\\qq7002.dat\\x"), false, "a file used as a directory"},
      {"", false, "the empty name"},
      {DosName("ibbs\\qq7002.dat") + std::string(1, '\0'), false, "a NUL cannot be passed to the host"},
      {DosName(std::string(5000, 'x')), false, "a name the host cannot take"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, files_.Exists(c.name)) << c.name;
  }
}

TEST_F(FileSystemTest, FailuresRaiseTheDosErrorNumberAndChangeNothing) {
  WriteHostFile("data.txt", "data");
  WriteHostFile("other.txt", "other");
  MakeHostDirectory("sub");
  const Files before = ListHostFiles();
  struct Case {
    const char* why;
    std::function<void(FileSystem&)> operation;
    int want;
  };
  // The number tells what was wrong. 53 is a missing file in a directory that exists, and 76 a
  // missing directory, or a file used as one. 75 is an entry of the wrong kind, or a name already
  // taken for MakeDirectory. 58 is a rename whose target exists in any case, even when it is the
  // source itself: Data.Txt resolves to data.txt, so Rename cannot change only the case of a name.
  // 64 is a name that cannot be used, empty or too long.
  const Case kCases[] = {
      {"Read of a missing file", [&](FileSystem& f) { f.Read(DosName("missing.txt")); }, 53},
      {"Read in a missing directory", [&](FileSystem& f) { f.Read(DosName("nodir\\data.txt")); }, 76},
      {"Read through a file as if a directory", [&](FileSystem& f) { f.Read(DosName("data.txt\\x")); }, 76},
      {"Read of a directory", [&](FileSystem& f) { f.Read(DosName("SUB")); }, 75},
      {"ReadInPieces of a missing file",
       [&](FileSystem& f) { f.ReadInPieces(DosName("missing.txt"), [](std::string_view) { return true; }); }, 53},
      {"ReadInPieces of a directory",
       [&](FileSystem& f) { f.ReadInPieces(DosName("SUB"), [](std::string_view) { return true; }); }, 75},
      {"Delete of a missing file", [&](FileSystem& f) { f.Delete(DosName("missing.txt")); }, 53},
      {"Delete in a missing directory", [&](FileSystem& f) { f.Delete(DosName("nodir\\data.txt")); }, 76},
      {"Delete of a directory", [&](FileSystem& f) { f.Delete(DosName("sub")); }, 75},
      {"Append into a missing directory", [&](FileSystem& f) { f.Append(DosName("nodir\\log.txt"), "x"); }, 76},
      {"Append to a directory", [&](FileSystem& f) { f.Append(DosName("sub"), "x"); }, 75},
      {"Append to a full disk", [&](FileSystem& f) { f.Append("/dev/full", "x"); }, 61},
      {"Replace into a missing directory", [&](FileSystem& f) { f.Replace(DosName("nodir\\new.txt"), "x"); }, 76},
      {"Replace of a directory", [&](FileSystem& f) { f.Replace(DosName("sub"), "x"); }, 75},
      {"MakeDirectory of an existing directory", [&](FileSystem& f) { f.MakeDirectory(DosName("sub")); }, 75},
      {"MakeDirectory over a file", [&](FileSystem& f) { f.MakeDirectory(DosName("data.txt")); }, 75},
      {"MakeDirectory in a missing directory", [&](FileSystem& f) { f.MakeDirectory(DosName("nodir\\sub")); }, 76},
      {"Rename onto an existing file",
       [&](FileSystem& f) { f.Rename(DosName("data.txt"), DosName("other.txt")); }, 58},
      {"Rename onto a file that differs only in case",
       [&](FileSystem& f) { f.Rename(DosName("data.txt"), DosName("OTHER.TXT")); }, 58},
      {"Rename onto itself in another case",
       [&](FileSystem& f) { f.Rename(DosName("data.txt"), DosName("Data.Txt")); }, 58},
      {"Rename onto an existing directory",
       [&](FileSystem& f) { f.Rename(DosName("data.txt"), DosName("sub")); }, 58},
      {"Rename of a missing file", [&](FileSystem& f) { f.Rename(DosName("missing.txt"), DosName("new.txt")); }, 53},
      {"Rename into a missing directory",
       [&](FileSystem& f) { f.Rename(DosName("data.txt"), DosName("nodir\\data.txt")); }, 76},
      {"Read of the empty name", [&](FileSystem& f) { f.Read(""); }, 64},
      {"Append to the empty name", [&](FileSystem& f) { f.Append("", "x"); }, 64},
      {"Replace of the empty name", [&](FileSystem& f) { f.Replace("", "x"); }, 64},
      {"Delete of the empty name", [&](FileSystem& f) { f.Delete(""); }, 64},
      {"Rename to the empty name", [&](FileSystem& f) { f.Rename(DosName("data.txt"), ""); }, 64},
      {"MakeDirectory of the empty name", [&](FileSystem& f) { f.MakeDirectory(""); }, 64},
      {"a name the host cannot take", [&](FileSystem& f) { f.Read(DosName(std::string(300, 'x'))); }, 64},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // A new file system for each row keeps the listings read for one failure from deciding the
    // next.
    HostFileSystem files;
    EXPECT_EQ(c.want, TrapNumberOf([&] { c.operation(files); }));
    // The listing holds names only. The contents of the two files are compared after the loop,
    // where damage by any of the rows would still show.
    EXPECT_EQ(before, ListHostFiles());
  }
  EXPECT_EQ("data", ReadHostFile("data.txt"));
  EXPECT_EQ("other", ReadHostFile("other.txt"));
}

// The log names the file whose operation failed, so each failure carries
// it: the source of a rename, or its target when that is what exists.
TEST_F(FileSystemTest, EveryFailureNamesItsFile) {
  WriteHostFile("data.txt", "data");
  MakeHostDirectory("sub");
  struct Case {
    std::function<void(FileSystem&)> operation;
    std::string file;
  };
  const Case kCases[] = {
      {[&](FileSystem& f) { f.Read(DosName("missing.txt")); }, DosName("missing.txt")},
      {[&](FileSystem& f) { f.Append(DosName("sub"), "x"); }, DosName("sub")},
      {[&](FileSystem& f) { f.Replace(DosName("nodir\\new.txt"), "x"); }, DosName("nodir\\new.txt")},
      {[&](FileSystem& f) { f.CreateNew(DosName("data.txt"), "x"); }, DosName("data.txt")},
      {[&](FileSystem& f) { f.Delete(DosName("sub")); }, DosName("sub")},
      {[&](FileSystem& f) { f.Rename(DosName("missing.txt"), DosName("new.txt")); }, DosName("missing.txt")},
      {[&](FileSystem& f) { f.Rename(DosName("sub"), DosName("data.txt")); }, DosName("data.txt")},
      {[&](FileSystem& f) { f.MakeDirectory(DosName("sub")); }, DosName("sub")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    HostFileSystem files;
    try {
      c.operation(files);
      // ADD_FAILURE records the failure and goes on, so one operation that wrongly succeeds does
      // not keep the remaining rows from running.
      ADD_FAILURE() << "no failure";
    } catch (const TrapError& failure) {
      // The error carries the name as the caller gave it, not the host path it was resolved to.
      EXPECT_EQ(c.file, failure.file());
    }
  }
}

TEST_F(FileSystemTest, ReadReturnsEveryByteUnchanged) {
  // The length is given because the text holds a NUL, at which a plain literal would be cut: 4
  // letters, CR, LF, 4 single bytes and 3 letters make 13. The literal is split before end because
  // its e is a hex digit and would be read as part of the \xff escape.
  const std::string small("line\r\n\0\x1a\x80\xff" "end", 13);
  // Grows by 256 bytes a round to 200 * 1024 = 204800 bytes, which is 800 rounds, so a read that
  // came back short would be noticed.
  std::string large;
  while (large.size() < 200 * 1024) large += AllByteValues();
  WriteHostFile("empty.dat", "");
  WriteHostFile("small.dat", small);
  WriteHostFile("large.dat", large);
  EXPECT_EQ("", files_.Read(DosName("EMPTY.DAT")));
  EXPECT_EQ(small, files_.Read(DosName("small.dat")));
  EXPECT_EQ(large, files_.Read(DosName("large.dat")));
}

// In pieces no larger than one, every byte in order, and no more pieces
// than the reader wants.
TEST_F(FileSystemTest, ReadInPiecesHandsOverEveryByteAndStopsWhenAsked) {
  // More than three full pieces, so a reader that stops after the second is sure to leave some of
  // the file unread.
  std::string large;
  while (large.size() < 3 * FileSystem::kPieceSize + 7) large += AllByteValues();
  WriteHostFile("large.dat", large);
  std::string read;
  std::size_t pieces = 0;
  files_.ReadInPieces(DosName("LARGE.DAT"), [&](std::string_view piece) {
    EXPECT_LE(piece.size(), FileSystem::kPieceSize);
    read.append(piece);
    // The count goes up first, so the first call returns true (1 < 2) and the second false (2 <
    // 2). A third call would make pieces 3 and fail the check below.
    return ++pieces < 2;
  });
  EXPECT_EQ(2u, pieces);
  // A piece may be shorter than kPieceSize, so the bytes are compared with as much of the file as
  // was really handed over.
  EXPECT_EQ(large.substr(0, read.size()), read);
  read.clear();
  files_.ReadInPieces(DosName("large.dat"), [&](std::string_view piece) {
    read.append(piece);
    return true;
  });
  EXPECT_EQ(large, read);
}

TEST_F(FileSystemTest, AppendCreatesAndAddsAfterTheExistingBytes) {
  files_.Append(DosName("log.txt"), "first\r\n");
  // These bytes include 0x1A, the DOS end-of-file mark. The later text has to land after all of
  // them and not at the mark, where a DOS text append might put it.
  files_.Append(DosName("LOG.TXT"), AllByteValues());
  files_.Append(DosName("log.txt"), "");
  files_.Append(DosName("Log.Txt"), "last\x1a");
  EXPECT_EQ("first\r\n" + AllByteValues() + "last\x1a", ReadHostFile("log.txt"));
  // An append of nothing still creates a missing file, while the one above left an existing file
  // as it was.
  files_.Append(DosName("empty.txt"), "");
  EXPECT_EQ((Files{"empty.txt", "log.txt"}), ListHostFiles());
  EXPECT_EQ("", ReadHostFile("empty.txt"));
}

// A write that fails leaves the file as it was before the append: one the
// append created is gone again, not left empty.
TEST_F(FileSystemTest, AFailedAppendLeavesTheFileAsItWas) {
  QUORIBBS_SKIP_WITHOUT_FULL_DISK();
  struct Case {
    const char* why;
    // No value means that there is no file, which is not the same as an empty one: a failed append
    // has to remove the file in the first case and keep it in the second.
    std::optional<std::string> before;
  };
  const Case kCases[] = {
      {"a file the append would have created", std::nullopt},
      {"an empty file", ""},
      {"a file with records", "\"old\"\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    if (c.before) WriteHostFile("ibbshub.cfg", *c.before);
    HostFileSystem files;
    files.Exists(DosName("ibbshub.cfg"));  // the listing is cached, and must stay true
    {
      // The disk is full only inside these braces, so the checks below and the files written for
      // the next row meet a normal one.
      testing::FullDisk full;
      EXPECT_EQ(61, TrapNumberOf([&] { files.Append(DosName("ibbshub.cfg"), "\"012\",\"1:500/12\"\r\n"); }));
    }
    EXPECT_EQ(c.before.has_value(), HostFileExists("ibbshub.cfg"));
    EXPECT_EQ(c.before.value_or(""), ReadHostFile("ibbshub.cfg"));
    EXPECT_EQ(c.before.has_value(), files.Exists(DosName("ibbshub.cfg")));
  }
}

// A temporary file whose writer was killed is removed; one that a writer
// holds, or anything else, stays.
TEST_F(FileSystemTest, RemovesTheTemporaryFilesThatNoWriterHolds) {
  struct Case {
    const char* name;
    bool removed;
    const char* why;
  };
  // The link row has to stay last, because pop_back drops it where the host cannot make links.
  const Case kCases[] = {
      {".quoribbs-Ab3xYz", true, "left by a killed run"},
      {".QUORIBBS-Zz9qq0", false, "another program's: the program names its own in these cases only"},
      {".quoribbs-held01", false, "its writer holds it"},
      {".quoribbs-notes", false, "not a name the program makes"},
      {"quoribbs-Ab3xYz", false, "nor this"},
      {"sub/.quoribbs-Ab3xYz", false, "in another directory"},
      {".quoribbs-link01", false, "a link"},
  };
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  for (const Case& c : cases) WriteHostFile(c.name, "part of a file");
  // The loop above wrote an ordinary file under the link's name too. It has to go first, or the
  // link could not be made.
  std::filesystem::remove(HostPath(".quoribbs-link01"));
  if (!MakeLink(HostPath("sub/.quoribbs-Ab3xYz"), HostPath(".quoribbs-link01"))) cases.pop_back();  // no links here
  {
    // The hold lasts only as long as the clean-up. Without it .quoribbs-held01 would look just
    // like the file a killed run left, since both names have the same form.
    const testing::HeldByAWriter writer(HostPath(".quoribbs-held01"));
    files_.RemoveLeftTemporaries(dir_);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // file in sub instead.
    EXPECT_EQ(c.removed, !std::filesystem::exists(std::filesystem::symlink_status(HostPath(c.name)))) << c.name;
    EXPECT_EQ(!c.removed, files_.Exists(DosName(c.name))) << "the listing stays true";
  }
}

#ifndef _WIN32
// A pipe planted where a file is expected (an attach list, the log) is
// refused at once: waiting on it would hold the run and its flags.
TEST_F(FileSystemTest, APipeUnderAFilesNameIsRefusedWithoutWaiting) {
  // Nothing opens the other end of this pipe, so an ordinary open for reading or for writing would
  // block and the test would hang instead of failing.
  ASSERT_EQ(0, ::mkfifo(HostPath("00640002.hlo").c_str(), 0666));
  EXPECT_EQ(75, TrapNumberOf([&] { files_.Read(DosName("00640002.hlo")); }));
  EXPECT_EQ(75, TrapNumberOf([&] { files_.Append(DosName("00640002.hlo"), "^/bbs/QUOR7.020\r\n"); }));
}
#endif

// A busy flag is taken over only when this host made it for a process that
// has ended; whatever else is under the name stays.
TEST_F(FileSystemTest, RemovesOnlyTheFlagsOfEndedProcessesOfThisHost) {
  const std::string own = FlagOwnerMark();
  // The mark is the process id on a line of its own, then the host's part. Taking the text after
  // the first newline lets the rows join another process id to this host's part.
  const std::string host_line = own.substr(own.find('\n') + 1);
  const std::string ended = std::to_string(testing::EndedProcessId());
  struct Case {
    std::string content;
    bool removed;
    const char* why;
  };
  // Only the first row has all that is needed: a plain number, one newline, then exactly this
  // host's part, with the process ended. The second differs from it in the process id alone, which
  // is that of this test and so still running.
  const Case kCases[] = {
      {ended + "\n" + host_line, true, "a killed run's"},
      {own, false, "a run that still runs"},
      {ended + "\n", false, "binkd's: a process id alone may be another machine's"},
      {"", false, "an empty flag says nothing"},
      {ended + "\nquoribbs on another-machine\n", false, "another machine's"},
      {ended + "\r\n" + host_line, false, "not as the program writes it"},
      {"+" + ended + "\n" + host_line, false, "no number"},
      {ended + "\n" + host_line + "more\n", false, "more than a mark"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    WriteHostFile("00640002.bsy", c.content);
    // The flag is rewritten from outside for each row, so each row gets a file system with no
    // listing from the row before.
    HostFileSystem files;
    EXPECT_EQ(c.removed, files.RemoveFlagOfEndedProcess(DosName("00640002.bsy")));
    EXPECT_EQ(!c.removed, HostFileExists("00640002.bsy"));
    EXPECT_EQ(!c.removed, files.Exists(DosName("00640002.bsy"))) << "the listing stays true";
  }
  std::filesystem::remove(HostPath("00640002.bsy"));
  MakeHostDirectory("00640002.bsy");
  EXPECT_FALSE(files_.RemoveFlagOfEndedProcess(DosName("00640002.bsy"))) << "a directory";
  // A flag that is already gone gives false and raises nothing, so a caller needs no check of its
  // own when another run was quicker.
  EXPECT_FALSE(files_.RemoveFlagOfEndedProcess(DosName("missing.bsy")));
}

#ifndef _WIN32
// Two runs that find one stale flag at once: the one that judges it while
// the other holds it leaves it, and once taken over, the new flag is not the
// one judged.
TEST_F(FileSystemTest, OfRunsTakingOverOneFlagOnlyOneRemovesIt) {
  const std::string own = FlagOwnerMark();
  // This substr starts at the newline and so keeps it. The result is a mark that would be removed
  // if nobody held the file, which leaves the hold as the only reason for the refusal below.
  const std::string stale = std::to_string(testing::EndedProcessId()) + own.substr(own.find('\n'));
  WriteHostFile("00640002.bsy", stale);
  {
    const testing::HeldByAWriter other_taker(HostPath("00640002.bsy"));
    EXPECT_FALSE(files_.RemoveFlagOfEndedProcess(DosName("00640002.bsy")));
  }
  EXPECT_EQ(stale, ReadHostFile("00640002.bsy"));
}
#endif

// Another program's clean-up, in a directory two game directories share,
// runs while this one writes: it never takes a file still being written.
TEST_F(FileSystemTest, AWriteInProgressIsNeverTakenForALeftover) {
  std::atomic<bool> writing = true;
  std::thread other_program([&] {
    HostFileSystem files;
    while (writing) {
      // Without this the thread would go on with the listing of its first pass and miss the
      // temporary files made since, and the test would prove nothing.
      files.ForgetListings();
      files.RemoveLeftTemporaries(dir_);
    }
  });
  // A write of 64 KiB takes a little longer than a short one, which gives the other thread more
  // chance to meet a file still in progress.
  const std::string bulletin(64 * 1024, 'b');
  std::optional<int> failure;
  // TrapNumberOf gives no value when nothing was raised. The loop stops at the first failure, so
  // its number is still there for the check at the end.
  for (int i = 0; i < 300 && !failure; ++i) {
    HostFileSystem files;
    failure = TrapNumberOf([&] {
      files.Replace(DosName("quoribbs.ANS"), bulletin);
      // The number makes a new name each round, because CreateNew raises an error when the file
      // exists.
      files.CreateNew(DosName(std::to_string(i) + ".msg"), "message");
    });
  }
  // This has to come before the join: the thread leaves its loop only when it sees false, so
  // joining first would wait for ever.
  writing = false;
  other_program.join();
  EXPECT_EQ(std::nullopt, failure);
}

TEST_F(FileSystemTest, ReplaceWritesExactlyTheNewBytesAndNoTemporaryFile) {
  WriteHostFile("IBBS/lstibbs.dat", "a much longer old content than the new one");
  // The new content is shorter than the old and begins with a byte, a NUL and the DOS end-of-file
  // mark, so neither a leftover tail nor text handling would go unseen.
  files_.Replace(DosName("ibbs\\LSTIBBS.DAT"), std::string("\x01\x00\x1a\r", 4));
  files_.Replace(DosName("ibbs\\new.dat"), AllByteValues());
  EXPECT_EQ(std::string("\x01\x00\x1a\r", 4), ReadHostFile("IBBS/lstibbs.dat"));
  EXPECT_EQ(AllByteValues(), ReadHostFile("IBBS/new.dat"));
  files_.Replace(DosName("ibbs\\new.dat"), "");
  EXPECT_EQ("", ReadHostFile("IBBS/new.dat"));
  EXPECT_EQ((Files{"IBBS/", "IBBS/lstibbs.dat", "IBBS/new.dat"}), ListHostFiles());
}

TEST_F(FileSystemTest, ReadRefusesAFileBeyondTheLargestBeforeReadingIt) {
  // Sparse: the test writes nothing of it.
  WriteHostFile("huge.dat", "");
  // One byte over the limit is the smallest size that has to be refused.
  std::filesystem::resize_file(HostPath("huge.dat"), FileSystem::kLargestFile + 1);
  // The 0 stands for no error, so if Read returns normally the first check below fails.
  TrapError failure(0);
  try {
    files_.Read(DosName("HUGE.DAT"));
  } catch (const TrapError& trap) {
    failure = trap;
  }
  EXPECT_EQ(error::kOutOfMemory, failure.number());
  // The name is the one asked for, in capitals, and not huge.dat as it is on disk.
  EXPECT_EQ(DosName("HUGE.DAT"), failure.file());
}

TEST_F(FileSystemTest, ReplaceJoinedWritesThePiecesOneAfterTheOther) {
  // Empty pieces stand at the front and at the end, and one of 3 MiB stands among small ones. With
  // the 100000 lines added below, the join has to cope with large, empty and very many pieces
  // alike.
  std::vector<std::string> parts = {"", "a", std::string(3 << 20, 'b'), AllByteValues(), ""};
  for (int i = 0; i < 100000; ++i) parts.push_back(std::to_string(i) + "\r\n");
  std::string want;
  // The views point into the strings of parts, so parts has to be complete before the first view
  // is taken and must not change until the writing is done.
  std::vector<std::string_view> pieces;
  for (const std::string& part : parts) {
    want += part;
    pieces.push_back(part);
  }
  WriteHostFile("IBBS/quoribbs.dat", "old");
  files_.ReplaceJoined(DosName("ibbs\\QUORIBBS.DAT"), pieces);
  EXPECT_EQ(want, ReadHostFile("IBBS/quoribbs.dat"));
  // With no pieces at all the file is emptied, not left alone or deleted.
  files_.ReplaceJoined(DosName("ibbs\\QUORIBBS.DAT"), {});
  EXPECT_EQ("", ReadHostFile("IBBS/quoribbs.dat"));
  EXPECT_EQ((Files{"IBBS/", "IBBS/quoribbs.dat"}), ListHostFiles());
}

TEST_F(FileSystemTest, ACopyOfAFileIsALinkThatLivesOnItsOwn) {
  WriteHostFile("IBBS/quoribbs.dat", AllByteValues());
  WriteHostFile("IBBS/QQ1002.DAT", "an unsent copy of last week");
  // The three calls cover the states a target can be in: a file of its own, no file, and a link to
  // the source already.
  files_.ReplaceWithCopyOf(DosName("ibbs\\qq1002.dat"), DosName("ibbs\\QUORIBBS.DAT"));
  files_.ReplaceWithCopyOf(DosName("ibbs\\QQ1003.DAT"), DosName("ibbs\\quoribbs.dat"));
  files_.ReplaceWithCopyOf(DosName("ibbs\\QQ1003.DAT"), DosName("ibbs\\quoribbs.dat"));  // a link already
  EXPECT_EQ(AllByteValues(), ReadHostFile("IBBS/QQ1002.DAT"));
  EXPECT_EQ(AllByteValues(), ReadHostFile("IBBS/QQ1003.DAT"));
  // Three names share one file: quoribbs.dat, QQ1002.DAT and QQ1003.DAT. Copies written byte by
  // byte would each have a count of 1.
  EXPECT_EQ(3u, HostLinkCount("IBBS/quoribbs.dat")) << "no byte of the league was written again";
  EXPECT_TRUE(files_.Exists(DosName("ibbs\\qq1003.dat")));
  EXPECT_EQ((Files{"IBBS/", "IBBS/QQ1002.DAT", "IBBS/QQ1003.DAT", "IBBS/quoribbs.dat"}), ListHostFiles());

  // What the mailer and the next run do to one name never reaches another.
  files_.Delete(DosName("ibbs\\qq1002.dat"));
  // Replace has to put a new file under the name. Writing into the existing one would change
  // QQ1003.DAT as well, since both names still share it.
  files_.Replace(DosName("ibbs\\quoribbs.dat"), "the next ranking");
  EXPECT_EQ(AllByteValues(), ReadHostFile("IBBS/QQ1003.DAT"));
  EXPECT_EQ("the next ranking", ReadHostFile("IBBS/quoribbs.dat"));
  // The delete took the count from 3 to 2, and the replace took quoribbs.dat away from the shared
  // file, which leaves 1.
  EXPECT_EQ(1u, HostLinkCount("IBBS/QQ1003.DAT"));

  // A missing source is found before anything is made: the listing below has no QQ1004.DAT.
  EXPECT_EQ(error::kFileNotFound,
            TrapNumberOf([&] { files_.ReplaceWithCopyOf(DosName("ibbs\\QQ1004.DAT"), DosName("ibbs\\gone.dat")); }));
  EXPECT_EQ((Files{"IBBS/", "IBBS/QQ1003.DAT", "IBBS/quoribbs.dat"}), ListHostFiles());
}

TEST_F(FileSystemTest, ReplaceKeepsThePermissionsOfTheFileItReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits; a Windows file takes the access rules of its directory";
#endif
  // The mask decides the mode of a new file, so it is fixed here: 0666 without 022 is 0644. It
  // belongs to the whole process, so the old one is put back before the checks.
  const mode_t mask = ::umask(022);
  WriteHostFile("shared.dat", "old");
  WriteHostFile("private.dat", "old");
  // 0664 lets the group write, which a mask of 022 takes away. If the replacement were merely
  // created with that mode, it would end as 0644, so the mode has to be set in a way the mask does
  // not touch.
  std::filesystem::permissions(HostPath("shared.dat"), std::filesystem::perms(0664));
  std::filesystem::permissions(HostPath("private.dat"), std::filesystem::perms(0600));
  files_.Replace(DosName("shared.dat"), "new");
  files_.Replace(DosName("private.dat"), "new");
  files_.Replace(DosName("fresh.dat"), "new");
  ::umask(mask);
  EXPECT_EQ(0664u, HostMode("shared.dat"));
  EXPECT_EQ(0600u, HostMode("private.dat"));
  EXPECT_EQ(0644u, HostMode("fresh.dat")) << "a new file gets the usual mode, not mkstemp's 0600";
}

TEST_F(FileSystemTest, CreateNewNeverOverwritesAndLeavesNoTemporaryFile) {
  MakeHostDirectory("netmail");
  files_.CreateNew(DosName("NETMAIL\\2.msg"), AllByteValues());
  EXPECT_EQ(AllByteValues(), ReadHostFile("netmail/2.msg"));
  EXPECT_TRUE(files_.Exists(DosName("netmail\\2.MSG")));

  // Made by another program after this run had listed the directory.
  EXPECT_FALSE(files_.Exists(DosName("netmail\\3.msg")));
  WriteHostFile("netmail/3.msg", "someone else's");
  EXPECT_EQ(error::kFileAlreadyExists, TrapNumberOf([&] { files_.CreateNew(DosName("netmail\\3.msg"), "mine"); }));
  EXPECT_EQ("someone else's", ReadHostFile("netmail/3.msg"));
  EXPECT_TRUE(files_.Exists(DosName("netmail\\3.msg"))) << "and now the run knows it is there";

  // A missing directory has its own error, so a caller that tries another number when a file
  // exists would not go on trying here.
  EXPECT_EQ(error::kPathNotFound, TrapNumberOf([&] { files_.CreateNew(DosName("nodir\\1.msg"), "x"); }));
  EXPECT_EQ((Files{"netmail/", "netmail/2.msg", "netmail/3.msg"}), ListHostFiles());
}

TEST_F(FileSystemTest, ReplaceKeepsALinkAndReplacesTheFileItPointsTo) {
  WriteHostFile("elsewhere/quoribbs.ans", "old bulletin");
  if (!MakeLink(HostPath("elsewhere/quoribbs.ans"), HostPath("quoribbs.ANS"))) GTEST_SKIP() << "no symbolic links here";
  // The name resolves to the link quoribbs.ANS, and the write goes on to the file behind it.
  // Moving a new file over the link would turn it into an ordinary file and leave the old bulletin
  // in the other directory.
  files_.Replace(DosName("QUORIBBS.ANS"), "new bulletin");
  EXPECT_TRUE(std::filesystem::is_symlink(HostPath("quoribbs.ANS")));
  EXPECT_EQ("new bulletin", ReadHostFile("elsewhere/quoribbs.ans"));
  EXPECT_EQ((Files{"elsewhere/", "elsewhere/quoribbs.ans", "quoribbs.ANS"}), ListHostFiles());
}

// Run after each step of the cache tests: a file system that has cached
// nothing must see the same as the one that has.
void ExpectSameAsAFreshLook(FileSystem& cached, const std::vector<std::string>& names) {
  HostFileSystem fresh;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fresh.Exists(name), cached.Exists(name));
    // Comparing the paths checks more than Exists does: a stale entry could still give the right
    // answer about existence but the wrong spelling.
    EXPECT_EQ(fresh.HostPath(name), cached.HostPath(name));
  }
}

TEST_F(FileSystemTest, ListingsStayTrueAfterTheProgramsOwnChanges) {
  for (int i = 0; i < 20; ++i) WriteHostFile("IBBS/QQ70" + std::to_string(10 + i) + ".DAT", "");
  // The probes cover names present and missing, wildcards, and names in a directory that does not
  // exist yet. Looking them all up first fills the cache, so every later step has something that
  // could go out of date.
  const std::vector<std::string> probes = {
      DosName("ibbs\\new.dat"),     DosName("ibbs\\fresh.dat"),         DosName("ibbs\\renamed.dat"),
      DosName("ibbs\\qq7010.dat"),  DosName("ibbs\\Later\\inside.dat"), DosName("ibbs\\later\\*.dat"),
      DosName("ibbs\\*.dat"),       DosName("ibbs\\n*.*"),              DosName("ibbs\\QQ7011.DAT"),
  };
  // Only the lookups of files_ are counted. The comparison in ExpectSameAsAFreshLook has a
  // resolver of its own, so it does not disturb the number.
  const auto reads = [&] { return files_.resolver().directory_reads(); };

  for (const std::string& name : probes) files_.Exists(name);
  const std::size_t first_reads = reads();

  files_.Append(DosName("ibbs\\NEW.DAT"), "x");
  EXPECT_TRUE(files_.Exists(DosName("ibbs\\new.dat")));
  EXPECT_EQ(HostPath("IBBS/NEW.DAT"), files_.HostPath(DosName("ibbs\\new.dat")));
  ExpectSameAsAFreshLook(files_, probes);

  files_.Replace(DosName("ibbs\\Fresh.Dat"), "y");
  EXPECT_TRUE(files_.Exists(DosName("IBBS\\FRESH.DAT")));
  ExpectSameAsAFreshLook(files_, probes);

  files_.Delete(DosName("ibbs\\new.dat"));
  EXPECT_FALSE(files_.Exists(DosName("ibbs\\NEW.DAT")));
  // The pattern n*.* matched new.dat only, so this fails if the delete removes the exact name but
  // leaves the entry that wildcards see.
  EXPECT_FALSE(files_.Exists(DosName("ibbs\\n*.*")));
  EXPECT_EQ(HostPath("IBBS/new.dat"), files_.HostPath(DosName("ibbs\\new.dat")))
      << "a name made again gets the new spelling, not the deleted one";
  ExpectSameAsAFreshLook(files_, probes);

  // Both names change at once in the kept listing: fresh.dat has to leave it, and Renamed.Dat has
  // to enter it in the spelling given.
  files_.Rename(DosName("ibbs\\fresh.dat"), DosName("ibbs\\Renamed.Dat"));
  files_.Delete(DosName("ibbs\\qq7010.dat"));
  EXPECT_FALSE(files_.Exists(DosName("ibbs\\FRESH.DAT")));
  EXPECT_TRUE(files_.Exists(DosName("ibbs\\RENAMED.DAT")));
  EXPECT_EQ(HostPath("IBBS/Renamed.Dat"), files_.HostPath(DosName("ibbs\\renamed.dat")));
  ExpectSameAsAFreshLook(files_, probes);
  EXPECT_EQ(first_reads, reads()) << "IBBS was read once, whatever was done in it";

  // LATER was looked up as missing before it was made.
  files_.MakeDirectory(DosName("ibbs\\LATER"));
  files_.Append(DosName("ibbs\\later\\Inside.dat"), "z");
  EXPECT_TRUE(files_.Exists(DosName("ibbs\\Later\\INSIDE.DAT")));
  EXPECT_TRUE(files_.Exists(DosName("ibbs\\later\\*.dat")));
  EXPECT_EQ(HostPath("IBBS/LATER/Inside.dat"), files_.HostPath(DosName("ibbs\\later\\inside.dat")));
  ExpectSameAsAFreshLook(files_, probes);

  EXPECT_EQ((Files{"IBBS/", "IBBS/LATER/", "IBBS/LATER/Inside.dat", "IBBS/QQ7011.DAT", "IBBS/QQ7012.DAT",
                   "IBBS/QQ7013.DAT", "IBBS/QQ7014.DAT", "IBBS/QQ7015.DAT", "IBBS/QQ7016.DAT", "IBBS/QQ7017.DAT",
                   "IBBS/QQ7018.DAT", "IBBS/QQ7019.DAT", "IBBS/QQ7020.DAT", "IBBS/QQ7021.DAT", "IBBS/QQ7022.DAT",
                   "IBBS/QQ7023.DAT", "IBBS/QQ7024.DAT", "IBBS/QQ7025.DAT", "IBBS/QQ7026.DAT", "IBBS/QQ7027.DAT",
                   "IBBS/QQ7028.DAT", "IBBS/QQ7029.DAT", "IBBS/Renamed.Dat"}),
            ListHostFiles());
}

TEST_F(FileSystemTest, ARenamedDirectoryIsSeenWithEverythingBelowIt) {
  files_.MakeDirectory(DosName("Old"));
  files_.MakeDirectory(DosName("Old\\Sub"));
  // The file lies two levels down, so the rename has to deal with the listing of Old and with that
  // of Old/Sub, although only Old is named in the call.
  files_.Append(DosName("Old\\Sub\\Score.dat"), "x");
  // Spelled as on disk, so that each looks up the very listings the rename
  // moves away, and the new name's listings are looked up while missing.
  const std::vector<std::string> probes = {
      DosName("New\\Sub\\score.dat"), DosName("New\\Sub\\*.DAT"), DosName("NEW\\SUB\\SCORE.DAT"),
      DosName("Old\\Sub\\score.dat"), DosName("Old\\Sub\\*.dat"),
  };
  for (const std::string& name : probes) files_.Exists(name);

  // Afterwards the listings under the old name are wrong, and so is the knowledge that nothing is
  // there under the new one. The checks below look at both sides.
  files_.Rename(DosName("Old"), DosName("New"));
  EXPECT_TRUE(files_.Exists(DosName("New\\Sub\\score.dat")));
  EXPECT_TRUE(files_.Exists(DosName("New\\Sub\\*.DAT")));
  EXPECT_EQ(HostPath("New/Sub/Score.dat"), files_.HostPath(DosName("NEW\\SUB\\SCORE.DAT")));
  EXPECT_FALSE(files_.Exists(DosName("Old\\Sub\\*.dat")));
  // With Old gone the path keeps the spelling given. Score.dat with a capital would mean that the
  // old listing was still in use.
  EXPECT_EQ(HostPath("Old/Sub/score.dat"), files_.HostPath(DosName("Old\\Sub\\score.dat")))
      << "nothing is left of what was below the old name";
  ExpectSameAsAFreshLook(files_, probes);

  // Making the name again is a separate risk: listings that were only hidden while Old was missing
  // would come back with it, and Sub would seem to exist.
  files_.MakeDirectory(DosName("Old"));
  EXPECT_FALSE(files_.Exists(DosName("Old\\Sub\\*.dat")));
  EXPECT_EQ(HostPath("Old/Sub/score.dat"), files_.HostPath(DosName("Old\\Sub\\score.dat")))
      << "the old name made again starts empty";
  ExpectSameAsAFreshLook(files_, probes);
  EXPECT_EQ((Files{"New/", "New/Sub/", "New/Sub/Score.dat", "Old/"}), ListHostFiles());
}

}  // namespace
}  // namespace quoribbs
