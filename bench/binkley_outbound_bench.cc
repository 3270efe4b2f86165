// What handing files to a binkp mailer's outbound costs when the outbound
// already holds attach lists for 1,000 systems (a hub of a big network,
// say), against an empty outbound: one run lists 200 files, each for a
// system of its own, under that system's busy flag. The outbound's listing
// is read at most once a run, so the systems already there should cost
// little more than their own lists being read; the "directory_reads" counter
// shows the listings a run made.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_host.h"
#include "common/globals.h"
#include "mailer/file_attach.h"
#include "mailer/binkley_outbound.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/trap_error.h"

namespace {

constexpr int kWaitingSystems = 1000;
constexpr int kAttachesPerRun = 200;

std::string ListName(int node, char flavour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "0064";  // net 100
  for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(node >> shift) & 0xF];
  return hex + "." + flavour + "lo";
}

class Outbound {
 public:
  explicit Outbound(bool full) : full_(full) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoribbs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(dir_ + "/outbound");
    std::ofstream(dir_ + "/QUOR7.020") << "scores";
    Reset();
  }
  ~Outbound() { std::filesystem::remove_all(dir_); }

  const std::string& dir() const { return dir_; }

  // Every iteration starts from the same outbound: in the full one each of
  // the 1,000 systems has a hold list naming one file of another program's,
  // and every other system a crash list.
  void Reset() const {
    for (int node = 1; node <= kWaitingSystems; ++node) {
      const std::string hold = dir_ + "/outbound/" + ListName(node, 'h');
      if (full_) {
        std::ofstream(hold, std::ios::trunc) << "^/var/spool/ftn/out/" << node << ".tic\r\n";
        if (node % 2 == 0) std::ofstream(dir_ + "/outbound/" + ListName(node, 'c')) << "#/var/spool/ftn/pkt\r\n";
      } else {
        std::filesystem::remove(hold);
      }
    }
  }

  // True when the run left the lists as expected and no busy flag.
  bool Check() const {
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/outbound")) {
      if (entry.path().extension() == ".bsy") return false;
      ++entries;
    }
    return entries == static_cast<std::size_t>(full_ ? kWaitingSystems + kWaitingSystems / 2 : kAttachesPerRun);
  }

 private:
  bool full_;
  std::string dir_;
};

void AttachInOneRun(benchmark::State& state, bool full) {
  const Outbound outbound(full);
  quoribbs::bench::Host host;
  std::size_t directory_reads = 0;
  for (auto _ : state) {
    quoribbs::HostFileSystem files;  // one run
    const quoribbs::Platform platform{files, host.console, host.clock, host.pauses, outbound.dir() + "/quoribbs"};
    quoribbs::Globals g(platform);
    g.ProgramDir = outbound.dir() + "/";
    g.NetmailDir = "BSO:" + outbound.dir() + "/outbound";
    g.NodeZone = 1, g.NodeNet = 2000, g.NodeNode = 20;
    try {
      for (int node = 1; node <= kAttachesPerRun; ++node) {
        quoribbs::SendFileAttach(g, "Quorquest IBBS", outbound.dir() + "/QUOR7.020", 1, 100,
                                 static_cast<std::int16_t>(node), "AHOLD");
      }
    } catch (const quoribbs::TrapError& trap) {
      state.SkipWithError(("error trap " + std::to_string(trap.number())).c_str());
      break;
    }
    state.PauseTiming();
    directory_reads = files.resolver().directory_reads();
    if (!outbound.Check()) state.SkipWithError("the outbound does not hold what the run should leave");
    outbound.Reset();
    state.ResumeTiming();
  }
  state.counters["directory_reads"] = static_cast<double>(directory_reads);
  state.SetItemsProcessed(state.iterations() * kAttachesPerRun);
}

void BM_AttachIntoAnEmptyOutbound(benchmark::State& state) { AttachInOneRun(state, false); }
BENCHMARK(BM_AttachIntoAnEmptyOutbound)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AttachIntoAnOutboundOf1000Systems(benchmark::State& state) { AttachInOneRun(state, true); }
BENCHMARK(BM_AttachIntoAnOutboundOf1000Systems)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
