// What CHECK costs where the mailer's inbound directory is full.
//
// BM_CheckOfAHubOverAFullInbound: CHECK of a hub of 50 downlinks, each with
// its score file waiting, in an inbound directory of 100,000 other files,
// against one OUTBOUND of the same hub, which takes those files; both in
// this process, one after the other in each iteration. time_ratio is the
// minimum of CHECK over the minimum of OUTBOUND; the goal is 2 at most.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "bench_support.h"

namespace {

namespace bench = quoribbs::bench;

constexpr int kDownlinks = 50;
constexpr int kOtherFiles = 100000;

// Each downlink's score file of run 3, as OUTBOUND takes it.
void DeliverDownlinkFiles(const bench::Node& hub) {
  for (int i = 0; i < kDownlinks; ++i) {
    const std::string code = std::to_string(100 + i);
    bench::WriteFile(hub.dir + "/inbound/QUOR3." + code,
                     "\"10\"\r\n\"5\"\r\n\"Player " + code + "\",4711,\"Downlink " + code + "\",\"Far\"\r\n");
  }
}

void BM_CheckOfAHubOverAFullInbound(benchmark::State& state) {
  bench::TempDir temp;
  const bench::Node hub{temp.dir() + "/hub", "004", "1:100/4", "QUOR001", "1:100/1"};
  bench::SetUpNode(hub, 10, kDownlinks);
  for (int i = 0; i < kOtherFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x.pkt", static_cast<unsigned>(i));
    std::ofstream(hub.dir + "/inbound/" + name);
  }
  double best_check = std::numeric_limits<double>::max(), best_outbound = best_check;
  for (auto _ : state) {
    std::filesystem::remove_all(hub.dir + "/netmail");
    std::filesystem::create_directory(hub.dir + "/netmail");
    DeliverDownlinkFiles(hub);
    const double check = bench::TimedCommand(hub, "CHECK");
    const double outbound = bench::TimedCommand(hub, "OUTBOUND");
    if (check < 0 || outbound < 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(check);
    best_check = std::min(best_check, check);
    best_outbound = std::min(best_outbound, outbound);
  }
  state.counters["check_ms"] = best_check * 1000;
  state.counters["outbound_ms"] = best_outbound * 1000;
  state.counters["time_ratio"] = best_check / best_outbound;
}
BENCHMARK(BM_CheckOfAHubOverAFullInbound)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
