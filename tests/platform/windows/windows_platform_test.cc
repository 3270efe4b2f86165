// The Windows side of the platform layer where it differs from the POSIX
// one: error codes, the host's own path syntax, sharing with other programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_paths.h"
#include "platform/run_lock.h"
#include "platform/windows/windows_errors.h"
#include "support/temp_dir_test.h"

namespace quoribbs {
namespace {

using testing::TrapNumberOf;

TEST(ErrorNumberOfWindowsError, MapsWindowsErrorsToDosNumbers) {
  struct Case {
    unsigned long windows_error;
    int want;
    const char* why;
  };
  // Several Windows codes share one DOS number, so the mapping cannot be turned round: 70 comes
  // from four of them here and 76 from three.
  const Case kCases[] = {
      {ERROR_FILE_NOT_FOUND, 53, "file not found"},
      {ERROR_PATH_NOT_FOUND, 76, "path not found"},
      {ERROR_INVALID_DRIVE, 76, "a drive that is not there is a path not found"},
      {ERROR_BAD_NETPATH, 76, "and so is a server that is not there"},
      {ERROR_ACCESS_DENIED, 70, "permission denied"},
      {ERROR_SHARING_VIOLATION, 70, "a file another program holds is denied too"},
      {ERROR_LOCK_VIOLATION, 70, "and a locked one"},
      {ERROR_WRITE_PROTECT, 70, "and a write-protected disk"},
      {ERROR_DISK_FULL, 61, "disk full"},
      {ERROR_HANDLE_DISK_FULL, 61, "in either of its spellings"},
      {1295, 61, "a full quota is a full disk to the program"},
      {ERROR_TOO_MANY_OPEN_FILES, 67, "too many files"},
      {ERROR_INVALID_NAME, 64, "bad file name"},
      {ERROR_FILENAME_EXCED_RANGE, 64, "a name too long is one too"},
      {ERROR_ALREADY_EXISTS, 75, "an existing directory"},
      {ERROR_DIR_NOT_EMPTY, 75, "a directory that is not empty"},
      {ERROR_NOT_SAME_DEVICE, 74, "rename across disks"},
      {ERROR_NOT_READY, 68, "a drive without its medium is unavailable"},
      {ERROR_NOT_ENOUGH_MEMORY, 7, "out of memory"},
      {ERROR_CRC, 57, "anything else is a device error"},
  };
  for (const Case& c : kCases) {
    // All cases fail on the same line of the loop, so the trace is what tells which one it was.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, ErrorNumberOfWindowsError(c.windows_error));
  }
}

TEST(HostPaths, KnowDrivesSharesAndBothSeparators) {
  struct Case {
    std::string path;
    std::size_t root;
    // The separator before the name is dropped unless it belongs to the root: c:\fd\net\2.msg
    // gives c:\fd\net, but C:\QUOR1.002 gives C:\, because C: alone would mean the drive's current
    // directory.
    std::string dir;
    std::string name;
    const char* why;
  };
  const Case kCases[] = {
      {"c:\\fd\\net\\2.msg", 3, "c:\\fd\\net", "2.msg", "a drive and its root"},
      {"C:\\QUOR1.002", 3, "C:\\", "QUOR1.002", "a file in the root of a drive keeps the root's separator"},
      {"c:/fd/net", 3, "c:/fd", "net", "\"/\" separates as well"},
      {"C:lstibbs.dat", 2, "C:", "lstibbs.dat", "the current directory of a drive"},
      {"\\\\server\\fido\\in\\QQ7002.DAT", 14, "\\\\server\\fido\\in", "QQ7002.DAT", "a share is part of the root"},
      {"\\\\server\\fido\\QQ7002.DAT", 14, "\\\\server\\fido\\", "QQ7002.DAT", "also when a file lies in it"},
      {"\\bbs\\ibbs.cfg", 1, "\\bbs", "ibbs.cfg", "the root of the current drive"},
      {"ibbs\\quoribbs.dat", 0, "ibbs", "quoribbs.dat", "a relative name has no root"},
      {"quoribbs.dat", 0, ".", "quoribbs.dat", "nor a bare one"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.root, HostRootLength(c.path));
    const HostPathParts parts = SplitHostPath(c.path);
    EXPECT_EQ(c.dir, parts.dir);
    EXPECT_EQ(c.name, parts.name);
  }
  EXPECT_EQ("c:\\fd\\net", JoinHostPath("c:\\fd", "net"));
  EXPECT_EQ("c:\\net", JoinHostPath("c:\\", "net"));
  EXPECT_EQ("c:net", JoinHostPath("c:", "net")) << "a drive-relative name stays relative";
  EXPECT_EQ("\\\\server\\fido\\", HostRoot("//server/fido/")) << "the root is spelled the Windows way";
}

class WindowsFileSystemTest : public testing::TempDirTest {
 protected:
  // Opens an existing file below the test's directory the way another program would. The sharing
  // argument says what others may do with the file while the handle is open. A failure gives
  // INVALID_HANDLE_VALUE, not null, and the caller must close the handle.
  HANDLE Open(const std::string& relative, DWORD access, DWORD sharing) const {
    const std::wstring path = std::filesystem::path(HostPath(relative)).wstring();
    return CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

TEST_F(WindowsFileSystemTest, ReadsAFileThatAnotherProgramIsWriting) {
  WriteHostFile("inbound/QQ7002.DAT", "scores");
  // A mailer still receiving the file holds it open for writing and lets
  // others read it.
  const HANDLE mailer = Open("inbound/QQ7002.DAT", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(INVALID_HANDLE_VALUE, mailer);
  HostFileSystem files;
  // Windows refuses a reader that does not itself allow writing while a writer has the file open,
  // so Read has to share the file for writing. The name also differs in case from the one on disk.
  EXPECT_EQ("scores", files.Read(DosName("INBOUND\\qq7002.dat")));
  CloseHandle(mailer);
}

TEST_F(WindowsFileSystemTest, AFileHeldWithoutSharingFailsWithPermissionDenied) {
  WriteHostFile("quoribbs.ANS", "old bulletin");
  // With sharing 0 nobody else can open the file, for reading either, until this handle is closed.
  const HANDLE game = Open("quoribbs.ANS", GENERIC_READ, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, game);
  HostFileSystem files;
  EXPECT_EQ(70, TrapNumberOf([&] { files.Replace(DosName("quoribbs.ans"), "new bulletin"); }));
  EXPECT_EQ(70, TrapNumberOf([&] { files.Read(DosName("quoribbs.ans")); }));
  // The handle has to go before the file is read back, or the test's own check would be refused as
  // well.
  CloseHandle(game);
  EXPECT_EQ("old bulletin", ReadHostFile("quoribbs.ANS"));
  EXPECT_EQ((std::vector<std::string>{"quoribbs.ANS"}), ListHostFiles()) << "no temporary file is left";
}

TEST_F(WindowsFileSystemTest, ReadsOnlyAPlainFileAsADeliveredOne) {
  WriteHostFile("inbound/QQ7002.DAT", "scores");
  // The name looks like a delivered file's, so only the kind of the entry can tell the two apart.
  MakeHostDirectory("inbound/QHOF002.DAT");
  HostFileSystem files;
  EXPECT_EQ("scores", files.ReadDelivered(DosName("inbound\\qq7002.dat")));
  EXPECT_EQ(75, TrapNumberOf([&] { files.ReadDelivered(DosName("inbound\\QHOF002.DAT")); })) << "a directory";
  // NUL is the null device, which reads as empty without an error, so a plain read would pass it
  // off as an empty file.
  EXPECT_EQ(75, TrapNumberOf([&] { files.ReadDelivered(DosName("inbound\\NUL")); })) << "a device's reserved name";
  EXPECT_TRUE(files.Occupied(DosName("inbound\\QQ7002.dat")));
  EXPECT_FALSE(files.Occupied(DosName("inbound\\QHOF002.DAT"))) << "a directory takes no delivery";
  EXPECT_FALSE(files.Occupied(DosName("inbound\\QQ8002.DAT")));
}

TEST_F(WindowsFileSystemTest, WritesBytesAsTheyAreWithoutTextMode) {
  HostFileSystem files;
  // Each part is something text mode would change: a lone "\n" is written as "\r\n", a "\r\n" is
  // read back as "\n", and 0x1a ends the reading.
  const std::string bytes = "line\nand\r\nend\x1a";
  files.Replace(DosName("a.dat"), bytes);
  // Neither b.dat nor c.dat exists yet, so Append must create its file too.
  files.Append(DosName("b.dat"), bytes);
  files.CreateNew(DosName("c.dat"), bytes);
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
    EXPECT_EQ(bytes, ReadHostFile(name)) << name;
    EXPECT_EQ(bytes, files.Read(DosName(name))) << name;
  }
}

// The spellings of one directory that Windows gives without a second drive
// set up: another case, "/" for "\\", the short name. Under Wine the root of
// the machine is drive Z:, and every directory has a spelling there too.
std::vector<std::string> SpellingsOf(const std::string& dir) {
  // The spelling as given comes first. Some of the others may turn out equal to it, for instance
  // where the directory has no separate short name, which does no harm to a test that tries all
  // pairs.
  std::vector<std::string> spellings = {dir};
  std::string upper = dir;
  // Taken as unsigned char because toupper is undefined for negative values, which a plain char
  // above 127 can be.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  spellings.push_back(upper);
  std::string forward = dir;
  std::replace(forward.begin(), forward.end(), '\\', '/');
  spellings.push_back(forward);
  const std::wstring wide = std::filesystem::path(dir).wstring();
  std::wstring short_name(32768, L'\0');
  // On success the call returns the length without the ending null, so this cuts the large buffer
  // down to the name itself.
  short_name.resize(GetShortPathNameW(wide.c_str(), short_name.data(), static_cast<DWORD>(short_name.size())));
  spellings.push_back(std::filesystem::path(short_name).string());
  using UnixNameOf = char*(__cdecl*)(const wchar_t*);
  // Wine's kernel32 exports this function and Windows' own does not, so on Windows the pointer is
  // null and no Z: spelling is added.
  const FARPROC wine_function = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  const auto unix_name_of = reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(wine_function));
  if (char* unix_name = unix_name_of != nullptr ? unix_name_of(wide.c_str()) : nullptr) {
    // A Unix name such as /tmp/x becomes Z:\tmp\x.
    std::string on_z = std::string("Z:") + unix_name;
    std::replace(on_z.begin(), on_z.end(), '/', '\\');
    spellings.push_back(on_z);
    // Wine hands the name over in memory from the process heap, so it has to be freed there and
    // not with free or delete.
    HeapFree(GetProcessHeap(), 0, unix_name);
  }
  return spellings;
}

class WindowsRunLockTest : public testing::TempDirTest {};

// Two runs in one directory reached by two spellings must still shut each
// other out.
TEST_F(WindowsRunLockTest, IsTheDirectorysWhateverItsSpelling) {
  MakeHostDirectory("a long directory name");
  const std::vector<std::string> spellings = SpellingsOf(HostPath("a long directory name"));
  for (const std::string& held : spellings) {
    // The lock lives for one pass of the loop. It must be gone before the next spelling is tried
    // as the holder, since that one names the same directory.
    const std::optional<RunLock> lock = RunLock::TryAcquire(held);
    ASSERT_TRUE(lock.has_value()) << held;
    for (const std::string& other : spellings) {
      EXPECT_FALSE(RunLock::TryAcquire(other).has_value()) << held << " and " << other;
    }
    // dir_ is the parent of the locked directory: a lock does not reach upwards. This one is a
    // temporary, freed again at the end of the statement.
    EXPECT_TRUE(RunLock::TryAcquire(dir_).has_value()) << "another directory has a lock of its own";
  }
}

}  // namespace
}  // namespace quoribbs
