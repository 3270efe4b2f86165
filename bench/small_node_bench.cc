// What one OUTBOUND or INBOUND of a small ordinary node costs the machine:
// the installed program itself, started as the scheduler starts it, against
// two baselines built the same way: a C++ program that does nothing, and one
// that writes the files the run writes as durably as the run does and does
// nothing else. All run under the clock library the league tests use (a
// fixed date, pauses a thousand times shorter), when it is installed.
// cpu_ratio is the minimum of the program's CPU (user and system) over the
// minimum of the baseline's; the goal over the durable writes is 1.5 at most.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace bench = quoribbs::bench;

constexpr const char* kClockLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

std::vector<std::string> ClockEnvironment() {
  if (!std::filesystem::exists(kClockLibrary)) return {};
  return {std::string("LD_PRELOAD=") + kClockLibrary, "FAKETIME=@1997-03-15 14:02:33 x1000"};
}

// A leaf of ten players under the hub 1:500/5, a league file from the hub
// waiting in its inbound directory.
void SetUpLeaf(const bench::Node& leaf) {
  bench::SetUpNode(leaf, 10, 0);
  std::filesystem::create_symlink(QUORIBBS_PROGRAM, leaf.dir + "/quoribbs");
}

void ReceiveLeagueFile(const bench::Node& leaf) {
  std::string league;
  for (int i = 0; i < 40; ++i) {
    league += "\"Player " + std::to_string(i) + "\"," + std::to_string(1000 - i) + ",\"BBS\",\"Here\"\r\n";
  }
  bench::WriteFile(leaf.dir + "/inbound/QQ1011.DAT", league);
}

// The files each command writes on the leaf, with about their sizes, for
// the baseline to write in a directory of its own: OUTBOUND the run record,
// the score file and the message; INBOUND the run record, the scores
// bulletin, its web page and the record of what was taken. A command that
// comes to write another file durably must have it added here.
std::vector<std::string> DurableFiles(const std::string& command, const std::string& dir) {
  std::filesystem::create_directories(dir + "/netmail");
  std::filesystem::create_directories(dir + "/ibbs");
  if (command == "OUTBOUND") return {dir + "/lstibbs.dat", "4", dir + "/QUOR1.011", "441", dir + "/netmail/1.msg", "225"};
  return {dir + "/lstibbs.dat", "4", dir + "/quoribbs.ANS", "4383", dir + "/quoribbs.html", "3069",
          dir + "/ibbs/reports.dat", "28"};
}

// Runs the command and the baseline by turns, `Iterations` times, and
// reports the minima of their CPU and the ratio.
void CompareWith(benchmark::State& state, std::vector<std::string> baseline) {
  const std::string command = state.range(0) == 0 ? "OUTBOUND" : "INBOUND";
  state.SetLabel(command);
  bench::TempDir temp;
  const bench::Node leaf{temp.dir() + "/n011", "011", "1:500/11", "QUOR005", "1:500/5"};
  SetUpLeaf(leaf);
  if (baseline.empty()) {
    baseline = {QUORIBBS_EMPTY_PROGRAM};
  } else {
    for (std::string& file : DurableFiles(command, temp.dir() + "/baseline")) baseline.push_back(std::move(file));
  }
  const std::vector<std::string> environment = ClockEnvironment();
  double best = std::numeric_limits<double>::max(), best_baseline = best;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(leaf.dir + "/netmail");
    std::filesystem::create_directory(leaf.dir + "/netmail");
    if (command == "INBOUND") ReceiveLeagueFile(leaf);
    state.ResumeTiming();
    const bench::Measured program = bench::Spawned({leaf.dir + "/quoribbs", command}, environment);
    const bench::Measured base = bench::Spawned(baseline, environment);
    if (program.status != 0 || base.status != 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(program.cpu_seconds);
    best = std::min(best, program.cpu_seconds);
    best_baseline = std::min(best_baseline, base.cpu_seconds);
  }
  state.counters["cpu_ms"] = best * 1000;
  state.counters["baseline_cpu_ms"] = best_baseline * 1000;
  state.counters["cpu_ratio"] = best / best_baseline;
  state.counters["clock_library"] = environment.empty() ? 0 : 1;
}

void BM_SmallNodeCpu(benchmark::State& state) { CompareWith(state, {}); }
BENCHMARK(BM_SmallNodeCpu)->Arg(0)->Arg(1)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SmallNodeCpuOverDurableWrites(benchmark::State& state) {
  CompareWith(state, {QUORIBBS_DURABLE_FILES_PROGRAM});
}
BENCHMARK(BM_SmallNodeCpuOverDurableWrites)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
