// A league file of 100 MB from a broken or hostile sender, and one beyond
// the largest file the program reads (FileSystem::kLargestFile), each run
// in a process of its own:
//
// BM_HubReceivesALargeLeagueFile: a hub with 20 downlinks takes the league
//   file in, builds its bulletin and forwards it to every downlink;
// BM_CoordinatorReceivesALargeScoreFile: a coordinator with 20 downlinks
//   takes one downlink's score file into its league and sends the league
//   to all 20.
//
// Counters: peak_per_file, the peak memory over the size of the largest
// file the run reads or leaves (goal: a small multiple); written_MiB, what
// the run wrote; refused, 1 when the run ended in the error trap (the file
// beyond the largest is refused, with its log entry) and 0 when it went
// through.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "bench_support.h"
#include "platform/file_system.h"

namespace {

namespace bench = quoribbs::bench;

// Records of about 50 bytes to `bytes` in all, as a league file holds them.
std::string LeagueRecords(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    text += "\"Player " + std::to_string(i) + "\"," + std::to_string(i % 100000 + 1) + ",\"The Castle\",\"Here\"\r\n";
  }
  return text;
}

// A sparse file beyond the largest: nothing of it is on the disk.
void WriteHugeFile(const std::string& path) {
  bench::WriteFile(path, "");
  std::filesystem::resize_file(path, quoribbs::FileSystem::kLargestFile + 1);
}

// The file to receive, kept beside the node and copied in before every
// run: the forked run would count as its own what this process held.
struct Received {
  Received(std::string path, const std::string& content, const std::string& dir)
      : path(std::move(path)), master(dir + "/received.master"), size(content.size()) {
    if (size > 0) bench::WriteFile(master, content);
  }
  std::string path;
  std::string master;
  std::size_t size;  // 0: the huge file
};

void Measure(benchmark::State& state, const bench::Node& node, const std::string& command, const Received& received) {
  double peak = std::numeric_limits<double>::max(), written = peak;
  int status = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(node.dir + "/netmail");
    std::filesystem::create_directory(node.dir + "/netmail");
    if (received.size == 0) {
      WriteHugeFile(received.path);
    } else {
      std::filesystem::copy_file(received.master, received.path, std::filesystem::copy_options::overwrite_existing);
    }
    sync();
    state.ResumeTiming();
    const bench::Measured run =
        bench::InChild([&] { return static_cast<int>(bench::RunCommand(node, command)); });
    state.SetIterationTime(run.seconds);
    peak = std::min(peak, run.peak_mib);
    written = std::min(written, run.written_mib);
    status = run.status;
  }
  // The received file, or what the run made of it (a bulletin of a large
  // league is larger than the league).
  double largest = static_cast<double>(received.size);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(node.dir)) {
    if (entry.is_regular_file() && received.size != 0) {
      largest = std::max(largest, static_cast<double>(entry.file_size()));
    }
  }
  state.counters["peak_MiB"] = peak;
  state.counters["largest_file_MiB"] = largest / (1 << 20);
  state.counters["peak_per_file"] = received.size == 0 ? 0 : peak / (largest / (1 << 20));
  state.counters["written_MiB"] = written;
  state.counters["refused"] = status == 1 ? 1 : 0;
}

void BM_HubReceivesALargeLeagueFile(benchmark::State& state) {
  const bool huge = state.range(0) != 0;
  state.SetLabel(huge ? "beyond the largest" : "100 MB");
  bench::TempDir temp;
  const bench::Node hub{temp.dir() + "/n005", "005", "1:500/5", "QUOR001", "1:100/1"};
  bench::SetUpNode(hub, 10, 20);
  const Received received(hub.dir + "/inbound/QQ1005.DAT", huge ? "" : LeagueRecords(100 << 20), temp.dir());
  Measure(state, hub, "INBOUND", received);
}
BENCHMARK(BM_HubReceivesALargeLeagueFile)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void BM_CoordinatorReceivesALargeScoreFile(benchmark::State& state) {
  const bool huge = state.range(0) != 0;
  state.SetLabel(huge ? "beyond the largest" : "100 MB");
  bench::TempDir temp;
  const bench::Node coordinator{temp.dir() + "/n001"};
  bench::SetUpNode(coordinator, 10, 20);
  const Received received(coordinator.dir + "/inbound/QUOR1.100",
                          huge ? "" : "\"10\"\r\n\"5\"\r\n" + LeagueRecords(100 << 20), temp.dir());
  Measure(state, coordinator, "OUTBOUND", received);
}
BENCHMARK(BM_CoordinatorReceivesALargeScoreFile)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
