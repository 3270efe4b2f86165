/*
 * Checks that a directory's run lock has one holder at a time and goes away with the object that
 * holds it. TryAcquire refuses in two ways: an empty optional when the lock is already held, and a
 * TrapError with a number and the directory's name when the directory cannot be locked.
 */
#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

using testing::TrapNumberOf;

class RunLockTest : public testing::TempDirTest {};

TEST_F(RunLockTest, IsHeldByOneAtATimeAndFreedWithItsHolder) {
  {
    // The later attempts come from this same process, so a kind of lock that a process can take
    // twice would fail here.
    const std::optional<RunLock> first = RunLock::TryAcquire(dir_);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(RunLock::TryAcquire(dir_).has_value());
    EXPECT_FALSE(RunLock::TryAcquire(dir_ + "/.").has_value()) << "whatever the spelling of the directory";
  }
  EXPECT_TRUE(RunLock::TryAcquire(dir_).has_value());
  EXPECT_TRUE(ListHostFiles().empty()) << "the lock leaves no file behind";
}

// Never a lock that locks nothing: a directory the lock cannot be taken on
// stops the run, named, with why.
TEST_F(RunLockTest, ADirectoryThatCannotBeLockedRaisesTheTrapNamingIt) {
  WriteHostFile("a file", "");
  struct Case {
    std::string dir;
    int want;
    const char* why;
  };
  const Case kCases[] = {
      {HostPath("missing"), 76, "a directory that is not there"},
      {HostPath("a file"), 76, "a file where the directory should be"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    try {
      RunLock::TryAcquire(c.dir);
      // Reached when TryAcquire returns at all, with a lock or with an empty optional.
      ADD_FAILURE() << "locked";
    } catch (const TrapError& failure) {
      EXPECT_EQ(c.want, failure.number());
      EXPECT_EQ(c.dir, failure.file());
    }
  }
}

TEST_F(RunLockTest, ADirectoryThatCanBeWrittenButNotListedCannotBeLocked) {
  QUORIBBS_SKIP_WITHOUT_MODE_BITS();
  // 0300 lets the owner write and enter the directory but not read it. 0700 afterwards makes it
  // listable again.
  std::filesystem::permissions(dir_, std::filesystem::perms(0300));
  testing::AsAnOrdinaryUser([&] { EXPECT_EQ(70, TrapNumberOf([&] { RunLock::TryAcquire(dir_); })); });
  std::filesystem::permissions(dir_, std::filesystem::perms(0700));
}

}  // namespace
}  // namespace quoribbs
