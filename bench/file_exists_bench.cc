// How long the message search's worst case takes: up to 9,999 existence
// tests of "<netmail>\<n>.msg" in one run, in a directory that already holds
// many messages, spelled in another case than the files on disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"

namespace {

class NetmailDirectory {
 public:
  explicit NetmailDirectory(int messages) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoribbs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(dir_ + "/NETMAIL");
    for (int n = 1; n <= messages; ++n) std::ofstream(dir_ + "/NETMAIL/" + std::to_string(n) + ".MSG") << "x";
  }
  ~NetmailDirectory() { std::filesystem::remove_all(dir_); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// One run's search for a free number when `messages` are already waiting.
void BM_FindFreeMessageNumber(benchmark::State& state) {
  const int messages = static_cast<int>(state.range(0));
  NetmailDirectory netmail(messages);
  const std::string prefix = netmail.dir() + "\\netmail\\";
  for (auto _ : state) {
    quoribbs::HostFileSystem files;  // a new run, with an empty cache
    int n = 1;
    while (n <= 9999 && files.Exists(prefix + std::to_string(n) + ".msg")) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * (messages + 1));
}
BENCHMARK(BM_FindFreeMessageNumber)->Arg(0)->Arg(100)->Arg(9998)->Unit(benchmark::kMillisecond);

// Existence tests of names that are not there, after the listing is cached.
void BM_ExistsOfMissingNames(benchmark::State& state) {
  NetmailDirectory netmail(1000);
  const std::string prefix = netmail.dir() + "\\netmail\\";
  quoribbs::HostFileSystem files;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(files.Exists(prefix + std::to_string(20000 + (n++ % 9999)) + ".msg"));
  }
}
BENCHMARK(BM_ExistsOfMissingNames);

}  // namespace
