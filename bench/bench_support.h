#pragma once

// What the benchmarks of whole commands share: a node's directory as SETUP
// and the game leave it, the program run in this process on a fixed date
// with no pauses, and runs measured in a process of their own (a fork, or
// the installed program itself) for their time, CPU and peak memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_host.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shell/exit_status.h"
#include "shell/start_up.h"

extern char** environ;

namespace quoribbs::bench {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoribbs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(dir_); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// One node of a league. Its program directory holds the configuration,
/// the game's score file of the month under way and the mailer's netmail
/// and inbound directories.
struct Node {
  std::string dir;
  std::string code = "001";         // "001" is the coordinator
  std::string address = "1:100/1";
  std::string hub_code = "000";     // "000": its own hub
  std::string hub_address = "1:100/1";
};

inline std::string DownlinkList(int downlinks) {
  std::string list;
  for (int i = 0; i < downlinks; ++i) {
    const std::string code = std::to_string(100 + i % 900);
    list += "\"" + code + "\",\"1:" + std::to_string(200 + i) + "/1\",\"Downlink " + std::to_string(i) +
            "\",\"AHOLD\"\r\n";
  }
  return list;
}

/// The game's score file: the two summary records and `players` players,
/// about 32 bytes each ("Player 123456",4711,0,0,"").
inline std::string GameScores(std::size_t players) {
  std::string text = "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n";
  std::uint32_t random = 20261218;
  for (std::size_t i = 0; i < players; ++i) {
    random = random * 1664525u + 1013904223u;
    text += "\"Player " + std::to_string(i) + "\"," + std::to_string(random % 100000 + 1) + ",0,0,\"\"\r\n";
  }
  return text;
}

inline void SetUpNode(const Node& node, std::size_t players, int downlinks) {
  const std::string& d = node.dir;
  std::filesystem::create_directories(d + "/netmail");
  std::filesystem::create_directories(d + "/inbound");
  std::filesystem::create_directories(d + "/ibbs");
  WriteFile(d + "/ibbs.cfg", CrLfLines({"QUOR" + node.code, node.address, node.hub_code, node.hub_address, "AHOLD",
                                        d + "/netmail", d + "/inbound", "Baltimore MD", "Y"}));
  WriteFile(d + "/qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteFile(d + "/qqibbs.lst", "\"03-01-1997\"\r\n");
  if (players > 0) WriteFile(d + "/qqibbs.sco", GameScores(players));
  if (downlinks > 0) WriteFile(d + "/ibbshub.cfg", DownlinkList(downlinks));
}

class FixedClock : public quoribbs::Clock {
 public:
  std::string DateText() override { return "03-15-1997"; }
  std::string TimeText() override { return "14:02:33"; }
};

class NoPauses : public quoribbs::Delay {
 public:
  void Pause(int) override {}
};

/// One command on the node, in this process, as the installed program runs
/// it but for the clock (fixed) and the pauses (none).
inline quoribbs::ExitStatus RunCommand(const Node& node, const std::string& command) {
  quoribbs::PosixFileSystem files;
  SilentConsole console;
  FixedClock clock;
  NoPauses pauses;
  return quoribbs::StartUp(quoribbs::Platform{files, console, clock, pauses, node.dir + "/quoribbs"}, {command});
}

/// The wall-clock seconds of RunCommand, or -1 when it did not end with
/// the status expected.
inline double TimedCommand(const Node& node, const std::string& command,
                           quoribbs::ExitStatus expected = quoribbs::ExitStatus::kDone) {
  const auto start = std::chrono::steady_clock::now();
  const quoribbs::ExitStatus status = RunCommand(node, command);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == expected ? seconds : -1.0;
}

/// What a process of its own cost.
struct Measured {
  double seconds = 0;      // wall clock
  double cpu_seconds = 0;  // user and system
  double peak_mib = 0;     // largest resident set
  double written_mib = 0;  // bytes handed to the file system
  int status = -1;         // exit status
};

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

inline Measured Waited(pid_t pid, std::chrono::steady_clock::time_point start) {
  int status = 0;
  rusage usage {};
  wait4(pid, &status, 0, &usage);
  Measured m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  m.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  m.written_mib = static_cast<double>(usage.ru_oublock) * 512.0 / (1 << 20);
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m;
}

/// Runs `work` in a child process; its exit status is what work returns.
inline Measured InChild(const std::function<int()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(work());
  return Waited(pid, start);
}

/// Runs a program with these arguments (argv[0] first) and extra
/// environment entries, its output thrown away.
inline Measured Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& extra_environment) {
  std::vector<std::string> environment = extra_environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  std::vector<char*> args, envs;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envs.push_back(const_cast<char*>(e.c_str()));
  envs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envs.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return Measured{};
  return Waited(pid, start);
}

}  // namespace quoribbs::bench
