// What handing a file to the mailer costs when the netmail directory already
// holds 9,000 messages (2.MSG to 9001.MSG, say after the mailer was down for
// a while): the run's first message searches past all of them for the
// lowest free number, the next ones go on from there; each creates its
// file, synced to the disk, without overwriting.
//
// BM_TwoHundredMessagesIntoAFullDirectory is the row with a goal: one run
// sends 200 messages into the full directory and, in the same iteration,
// 200 into an empty one; ratio is the minimum of the first over the minimum
// of the second (goal: 1.1 at most).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "bench_host.h"
#include "common/globals.h"
#include "mailer/file_attach.h"
#include "mailer/stored_message.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/trap_error.h"

namespace {

constexpr int kWaitingMessages = 9000;  // 2 to 9001
constexpr int kMessagesPerIteration = 50;

class NetmailDirectory {
 public:
  explicit NetmailDirectory(int waiting = kWaitingMessages) : waiting_(waiting) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoribbs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(dir_ + "/NETMAIL");
    for (int n = 2; n < 2 + waiting; ++n) std::ofstream(dir_ + "/NETMAIL/" + std::to_string(n) + ".MSG") << "x";
    std::ofstream(dir_ + "/QQ7002.DAT") << "scores";
  }
  ~NetmailDirectory() { std::filesystem::remove_all(dir_); }

  const std::string& dir() const { return dir_; }

  // Removes what an iteration wrote, so that every iteration starts with the
  // same 9,000 messages; false unless there were exactly kMessagesPerIteration.
  bool RemoveWritten(int messages = kMessagesPerIteration) const {
    int removed = 0;
    for (int n = 2 + waiting_; n < 2 + waiting_ + messages + 1; ++n) {
      removed += std::filesystem::remove(dir_ + "/NETMAIL/" + std::to_string(n) + ".msg") ? 1 : 0;
    }
    return removed == messages;
  }

 private:
  int waiting_;
  std::string dir_;
};

using quoribbs::bench::Host;

// One run of the program, as far as its messages go.
struct Run {
  Run(quoribbs::HostFileSystem& files, Host& host, const NetmailDirectory& netmail)
      : platform{files, host.console, host.clock, host.pauses, netmail.dir() + "/quoribbs"}, g(platform) {
    g.ProgramDir = netmail.dir() + "/";
    g.NetmailDir = netmail.dir() + "\\netmail";
    g.NodeZone = 1, g.NodeNet = 2000, g.NodeNode = 20;
  }
  quoribbs::Platform platform;
  quoribbs::Globals g;
};

// One message, as the OUTBOUND mail to the hub sends it.
void SendOne(Run& run, const NetmailDirectory& netmail) {
  quoribbs::SendFileAttach(run.g, "Quorquest IBBS", netmail.dir() + "\\qq7002.dat", 1, 100, 1, "AHOLD");
}

void FinishIteration(benchmark::State& state, const NetmailDirectory& netmail) {
  state.PauseTiming();
  if (!netmail.RemoveWritten()) state.SkipWithError("the messages did not get the numbers expected");
  state.ResumeTiming();
}

// One run writes kMessagesPerIteration messages: the first search reads the
// directory's listing, the rest use the run's cached listing.
void BM_SendFileAttachInOneRun(benchmark::State& state) {
  NetmailDirectory netmail;
  Host host;
  for (auto _ : state) {
    quoribbs::HostFileSystem files;
    Run run(files, host, netmail);
    try {
      for (int i = 0; i < kMessagesPerIteration; ++i) SendOne(run, netmail);
    } catch (const quoribbs::TrapError& trap) {
      state.SkipWithError(("error trap " + std::to_string(trap.number())).c_str());
      break;
    }
    FinishIteration(state, netmail);
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerIteration);
}
BENCHMARK(BM_SendFileAttachInOneRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every message in a run of its own: each search reads the 9,000-entry
// listing anew.
void BM_SendFileAttachEachInANewRun(benchmark::State& state) {
  NetmailDirectory netmail;
  Host host;
  for (auto _ : state) {
    try {
      for (int i = 0; i < kMessagesPerIteration; ++i) {
        quoribbs::HostFileSystem files;  // a new run, with an empty cache
        Run run(files, host, netmail);
        SendOne(run, netmail);
      }
    } catch (const quoribbs::TrapError& trap) {
      state.SkipWithError(("error trap " + std::to_string(trap.number())).c_str());
      break;
    }
    FinishIteration(state, netmail);
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerIteration);
}
BENCHMARK(BM_SendFileAttachEachInANewRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search alone, in a run that has already read the listing: how much of
// a message's cost is finding its number.
void BM_FindFreeMessagePathInOneRun(benchmark::State& state) {
  NetmailDirectory netmail;
  Host host;
  quoribbs::HostFileSystem files;
  const quoribbs::Platform platform{files, host.console, host.clock, host.pauses, netmail.dir() + "/quoribbs"};
  quoribbs::Globals g(platform);
  g.NetmailDir = netmail.dir() + "\\netmail";
  if (quoribbs::FindFreeMessagePath(g) != g.NetmailDir + "\\9002.msg") state.SkipWithError("unexpected number");
  for (auto _ : state) benchmark::DoNotOptimize(quoribbs::FindFreeMessagePath(g));
}
BENCHMARK(BM_FindFreeMessagePathInOneRun)->Unit(benchmark::kMillisecond);

// 200 messages in one run, into the full directory and into an empty one.
void BM_TwoHundredMessagesIntoAFullDirectory(benchmark::State& state) {
  constexpr int kMessages = 200;
  NetmailDirectory full;
  NetmailDirectory empty(0);
  Host host;
  const auto send = [&](const NetmailDirectory& netmail) {
    quoribbs::HostFileSystem files;
    Run run(files, host, netmail);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMessages; ++i) SendOne(run, netmail);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double best_full = std::numeric_limits<double>::max(), best_empty = best_full;
  for (auto _ : state) {
    try {
      const double seconds_full = send(full);
      const double seconds_empty = send(empty);
      state.SetIterationTime(seconds_full);
      best_full = std::min(best_full, seconds_full);
      best_empty = std::min(best_empty, seconds_empty);
    } catch (const quoribbs::TrapError& trap) {
      state.SkipWithError(("error trap " + std::to_string(trap.number())).c_str());
      break;
    }
    if (!full.RemoveWritten(kMessages) || !empty.RemoveWritten(kMessages)) {
      state.SkipWithError("the messages did not get the numbers expected");
      break;
    }
  }
  state.counters["empty_directory_ms"] = best_empty * 1000;
  state.counters["ratio"] = best_full / best_empty;
}
BENCHMARK(BM_TwoHundredMessagesIntoAFullDirectory)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
