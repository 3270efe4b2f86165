// The coordinator's OUTBOUND on a large league and on many downlinks.
//
// BM_CoordinatorOutboundOfAMillion: the whole command over a game file of
// 10^6 players (32 MB), in a process of its own, against the plainest C++
// that does the same work once: read the game file, parse it, stable-sort
// it, write the league score file and fsync it (the program writes two
// files: the outbound score file and the league score file). Each is run
// once per iteration, interleaved; the counters are the minimum of the
// iterations: time_ratio (goal <= 1.5), the peak memory of each and the
// program's peak over the league score file's size (goal <= 2).
//
// BM_CoordinatorDownlinks/n: the whole command with n downlinks and 1,000
// players, in this process, against the same coordinator without
// downlinks; ms_per_downlink stays the same for 10, 100 and 1,000 when the
// cost is linear in the downlinks.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"

namespace {

namespace bench = quoribbs::bench;

// The plain loop. Fields are taken as the program's files are written:
// quoted text, or a number, separated by commas, CR LF at the end.
int PlainLeagueLoop(const std::string& game_file, const std::string& league_file) {
  const int in = open(game_file.c_str(), O_RDONLY);
  struct stat info {};
  fstat(in, &info);
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  for (std::size_t got = 0; got < text.size();) {
    const ssize_t n = read(in, text.data() + got, text.size() - got);
    if (n <= 0) return 1;
    got += static_cast<std::size_t>(n);
  }
  close(in);

  struct Player {
    std::string_view name;
    std::int32_t score;
  };
  std::vector<Player> players;
  std::size_t pos = 0;
  const auto next_line = [&] {
    const std::size_t end = text.find('\n', pos);
    const std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    return line;
  };
  next_line();  // the two summaries
  next_line();
  while (pos < text.size()) {
    const std::string_view line = next_line();
    const std::size_t name_end = line.find('"', 1);
    std::int32_t score = 0;
    std::from_chars(line.data() + name_end + 2, line.data() + line.size(), score);
    if (score > 0) players.push_back({line.substr(1, name_end - 1), score});
  }
  std::stable_sort(players.begin(), players.end(), [](const Player& a, const Player& b) { return a.score > b.score; });

  std::string out;
  for (const Player& p : players) {
    out += '"';
    out += p.name;
    out += "\",";
    out += std::to_string(p.score);
    out += ",\"The Castle\",\"Baltimore MD\"\r\n";
  }
  const int fd = open(league_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t n = write(fd, out.data() + done, out.size() - done);
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  fsync(fd);
  close(fd);
  return 0;
}

void BM_CoordinatorOutboundOfAMillion(benchmark::State& state) {
  bench::TempDir temp;
  const bench::Node node{temp.dir() + "/n001"};
  bench::SetUpNode(node, 1000000, 0);
  double best = std::numeric_limits<double>::max(), best_plain = best, peak = best, plain_peak = best;
  for (auto _ : state) {
    const bench::Measured program =
        bench::InChild([&] { return static_cast<int>(bench::RunCommand(node, "OUTBOUND")); });
    const bench::Measured plain =
        bench::InChild([&] { return PlainLeagueLoop(node.dir + "/qqibbs.sco", temp.dir() + "/plain.dat"); });
    if (program.status != 0 || plain.status != 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(program.seconds);
    best = std::min(best, program.seconds);
    best_plain = std::min(best_plain, plain.seconds);
    peak = std::min(peak, program.peak_mib);
    plain_peak = std::min(plain_peak, plain.peak_mib);
  }
  const double league_mib =
      static_cast<double>(std::filesystem::file_size(node.dir + "/ibbs/quoribbs.dat")) / (1 << 20);
  const double game_mib = static_cast<double>(std::filesystem::file_size(node.dir + "/qqibbs.sco")) / (1 << 20);
  state.counters["plain_loop_s"] = best_plain;
  state.counters["time_ratio"] = best / best_plain;
  state.counters["peak_MiB"] = peak;
  state.counters["plain_loop_peak_MiB"] = plain_peak;
  state.counters["league_file_MiB"] = league_mib;
  state.counters["peak_per_league_file"] = peak / league_mib;
  state.counters["peak_per_game_file"] = peak / game_mib;
}
BENCHMARK(BM_CoordinatorOutboundOfAMillion)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CoordinatorDownlinks(benchmark::State& state) {
  const int downlinks = static_cast<int>(state.range(0));
  bench::TempDir temp;
  const bench::Node with{temp.dir() + "/with"};
  const bench::Node without{temp.dir() + "/without"};
  bench::SetUpNode(with, 1000, downlinks);
  bench::SetUpNode(without, 1000, 0);
  const auto clear_netmail = [&] {
    std::filesystem::remove_all(with.dir + "/netmail");
    std::filesystem::create_directory(with.dir + "/netmail");
  };
  double best = std::numeric_limits<double>::max(), best_without = best;
  for (auto _ : state) {
    clear_netmail();
    const double seconds = bench::TimedCommand(with, "OUTBOUND");
    const double seconds_without = bench::TimedCommand(without, "OUTBOUND");
    if (seconds < 0 || seconds_without < 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
    best_without = std::min(best_without, seconds_without);
  }
  state.counters["without_downlinks_ms"] = best_without * 1000;
  state.counters["ms_per_downlink"] = (best - best_without) * 1000 / downlinks;
}
BENCHMARK(BM_CoordinatorDownlinks)->Arg(10)->Arg(100)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
