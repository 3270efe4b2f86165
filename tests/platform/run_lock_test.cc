#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

class RunLockTest : public testing::TempDirTest {};

TEST_F(RunLockTest, IsHeldByOneAtATimeAndFreedWithItsHolder) {
  {
    const std::optional<RunLock> first = RunLock::TryAcquire(dir_);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(RunLock::TryAcquire(dir_).has_value());
    EXPECT_FALSE(RunLock::TryAcquire(dir_ + "/.").has_value()) << "whatever the spelling of the directory";
  }
  EXPECT_TRUE(RunLock::TryAcquire(dir_).has_value());
  EXPECT_TRUE(ListHostFiles().empty()) << "the lock leaves no file behind";
}

}  // namespace
}  // namespace quoribbs
