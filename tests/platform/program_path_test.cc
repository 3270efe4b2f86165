/*
 * Checks how the program's own path is worked out from argv[0], with one test for Windows and two
 * for systems that have /proc. On Windows the argument makes no difference to the answer.
 * Elsewhere an argument with a slash is made absolute as text, while a bare name, an empty one or
 * null gives way to what /proc/self/exe links to.
 */
#include "platform/program_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

class HostProgramPathTest : public testing::TempDirTest {};

#ifdef _WIN32
TEST(HostProgramPath, IsTheModulesPathWhateverTheCommandLineSays) {
  const std::string running = HostProgramPath(nullptr);
  EXPECT_TRUE(std::filesystem::path(running).is_absolute()) << running;
  // This holds the test program to its file name: building it under another one fails here.
  EXPECT_TRUE(running.ends_with("\\quoribbs_tests.exe")) << running;
  EXPECT_TRUE(std::filesystem::exists(running)) << running;
  EXPECT_EQ(running, HostProgramPath("quoribbs"));
  EXPECT_EQ(running, HostProgramPath("C:\\elsewhere\\quoribbs.exe"));
}
#else
TEST_F(HostProgramPathTest, APathIsMadeAbsoluteWithoutFollowingLinks) {
  // The game's directory holds a link to the program installed elsewhere;
  // the game's directory is the one that counts.
  const std::string installed = std::filesystem::read_symlink("/proc/self/exe").string();
  MakeHostDirectory("game");
  std::filesystem::create_symlink(installed, HostPath("game/quoribbs"));
  // A second way into the same directory. If links were followed, linked/quoribbs would come back
  // as a path without "linked" in it.
  std::filesystem::create_directory_symlink(HostPath("game"), HostPath("linked"));
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string argv0;
    std::string want;
    const char* why;
  };
  // No directory "sub" is made, so the third path cannot be resolved on disk: "." goes, "sub/.."
  // cancels out, and game/quoribbs is left.
  const Case kCases[] = {
      {HostPath("game/quoribbs"), HostPath("game/quoribbs"), "a link to the program stays the link"},
      {HostPath("linked/quoribbs"), HostPath("linked/quoribbs"), "so does a linked directory on the way"},
      {HostPath("game/./sub/../quoribbs"), HostPath("game/quoribbs"), "\".\" and \"..\" are dropped by the text"},
      {"game/quoribbs", cwd + "/game/quoribbs", "a relative path is put under the current directory"},
      {"./quoribbs", cwd + "/quoribbs", "also when it starts with \".\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, HostProgramPath(c.argv0.c_str()));
  }
}

TEST(HostProgramPath, WithoutASlashTheKernelsAnswerIsUsed) {
  // Found through PATH, or started with a made-up argv[0]: the name alone
  // says nothing about where the program lives.
  const std::string running = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(running, HostProgramPath("quoribbs"));
  EXPECT_EQ(running, HostProgramPath(""));
  EXPECT_EQ(running, HostProgramPath(nullptr));
}

#endif

}  // namespace
}  // namespace quoribbs
