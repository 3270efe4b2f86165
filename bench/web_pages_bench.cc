// BM_PagesOverBulletins: what the web pages add to the scores bulletin of a
// league of 100,000 players, in the same iteration: the bulletin's rows
// (its fields cut and neutralised, then laid out in ANSI) written whole,
// against the page's rows made of the same shown rows and written whole.
// The records are read once beforehand: both share that reading.
//
// Counter: ratio, the page's minimum time over the bulletin's (goal: at
// most 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/globals.h"
#include "common/record_line.h"
#include "inbound/bulletins.h"
#include "inbound/web_pages.h"
#include "platform/file_system.h"

namespace {

namespace bench = quoribbs::bench;
using quoribbs::PiecedText;

template <typename Make>
double SecondsOf(Make make) {
  const auto start = std::chrono::steady_clock::now();
  make();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PagesOverBulletins(benchmark::State& state) {
  bench::TempDir temp;
  bench::Host host;
  quoribbs::HostFileSystem files;
  const quoribbs::Platform platform{files, host.console, host.clock, host.pauses, temp.dir() + "/quoribbs"};
  quoribbs::Globals g(platform);
  g.BbsName = "The Castle";
  std::vector<quoribbs::LeagueScoreRecord> records;
  for (int i = 0; i < 100000; ++i) {
    records.push_back({"Player " + std::to_string(i), 100000 - i, i % 7 == 0 ? "The Castle" : "Other Place BBS",
                       "Baltimore MD"});
  }
  const std::string processed = "As Processed 03-15-1997 at 2:02:33 PM";
  double bulletin_best = std::numeric_limits<double>::max(), page_best = bulletin_best;
  for (auto _ : state) {
    const double bulletin = SecondsOf([&] {
      PiecedText text;
      std::int32_t number = 1;
      for (const auto& record : records) {
        quoribbs::AppendScoreBulletinRow(text.End(), quoribbs::ShownScoreRow(g, number++, record));
      }
      files.ReplaceJoined(temp.dir() + "/quoribbs.ANS", text.Pieces());
    });
    std::vector<quoribbs::ShownRow> rows;
    rows.reserve(records.size());
    std::int32_t number = 1;
    for (const auto& record : records) rows.push_back(quoribbs::ShownScoreRow(g, number++, record));
    const double page = SecondsOf([&] {
      PiecedText text;
      text.End() += quoribbs::PageHead("INTER-BBS CURRENT SCORES", processed, "#");
      for (const quoribbs::ShownRow& row : rows) quoribbs::AppendPageRow(text.End(), row);
      text.End() += quoribbs::PageEnd();
      files.ReplaceJoined(temp.dir() + "/quoribbs.html", text.Pieces());
    });
    bulletin_best = std::min(bulletin_best, bulletin);
    page_best = std::min(page_best, page);
    state.SetIterationTime(bulletin + page);
  }
  state.counters["bulletin_ms"] = bulletin_best * 1000;
  state.counters["page_ms"] = page_best * 1000;
  state.counters["ratio"] = page_best / bulletin_best;
}
BENCHMARK(BM_PagesOverBulletins)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
