#pragma once

// What the fuzz targets that need a Globals share: a program directory of
// their own in a fresh temporary directory, removed when the process ends,
// and a host whose screen, clock and pauses do nothing.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "common/globals.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace quoribbs::fuzz {

class SilentConsole : public Console {
 public:
  void ClearScreen() override {}
  void SetColour(int, int) override {}
  void Write(std::string_view) override {}
  // No operator answers: a dialog that asks meets the end of its input.
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  void WriteError(std::string_view) override {}
};

class FixedClock : public Clock {
 public:
  std::string DateText() override { return "03-15-1997"; }
  std::string TimeText() override { return "14:02:33"; }
};

class NoDelay : public Delay {
 public:
  void Pause(int) override {}
};

/// The program's directory for the whole fuzzing process, removed when the
/// process ends.
inline const std::string& ProgramDirectory() {
  struct TempDir {
    TempDir() {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quoribbs-fuzz-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) std::abort();
      path = std::filesystem::path(pattern).lexically_normal().string() + "/";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
  };
  static const TempDir dir;
  return dir.path;
}

/// Writes a file of the program's directory directly: the program's own
/// Replace syncs to the disk, which would slow every run down for nothing.
inline void WriteProgramFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(ProgramDirectory() + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

/// A host as a run of the program sees it; each one lists the directory
/// afresh, as each run of the program does.
class FuzzHost {
 public:
  FuzzHost() : platform_{files_, console_, clock_, delay_, ProgramDirectory() + "quoribbs"} {}

  /// Process-wide values as start-up leaves them for the program directory.
  Globals NewGlobals() const {
    Globals g(platform_);
    g.ProgramDir = ProgramDirectory();
    g.NodeConfigPath = g.ProgramDir + "ibbs.cfg";
    g.GameConfigPath = g.ProgramDir + "qquor.cfg";
    g.HubConfigPath = g.ProgramDir + "ibbshub.cfg";
    return g;
  }

 private:
  HostFileSystem files_;
  SilentConsole console_;
  FixedClock clock_;
  NoDelay delay_;
  Platform platform_;
};

}  // namespace quoribbs::fuzz
