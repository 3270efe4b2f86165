// The coordinator's work on a large league: reading the collected records,
// ranking them and writing the league score file, for 10^5 and 10^6 records.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "common/field_reader.h"
#include "common/league_records.h"
#include "outbound/coordinator.h"

namespace {

quoribbs::ScoreTable MakeLeague(std::size_t records) {
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::int32_t> score(-100, 100000);
  quoribbs::ScoreTable table;
  table.reserve(records);
  for (std::size_t i = 0; i < records; ++i) {
    table.push_back({"Player " + std::to_string(i), score(random), "BBS " + std::to_string(i % 300), "Baltimore MD"});
  }
  return table;
}

void BM_RankScoreTable(benchmark::State& state) {
  const quoribbs::ScoreTable league = MakeLeague(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const quoribbs::Ranking ranking = quoribbs::RankScoreTable(league);
    benchmark::DoNotOptimize(ranking.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RankScoreTable)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Read, rank and write, as the coordinator's OUTBOUND does between its file
// operations.
void BM_CompileLeague(benchmark::State& state) {
  std::string collected = "\"10\"\r\n\"5\"\r\n";
  for (const quoribbs::LeagueScoreRecord& record : MakeLeague(static_cast<std::size_t>(state.range(0)))) {
    collected += quoribbs::LeagueScoreLine(record);
  }
  for (auto _ : state) {
    quoribbs::FieldReader file(collected);
    file.ReadText();
    file.ReadText();
    quoribbs::ScoreTable table;
    while (!file.AtEnd()) table.push_back(quoribbs::ReadLeagueScoreRecord(file));
    const std::string league = quoribbs::LeagueScoreFileText(table, quoribbs::RankScoreTable(table));
    benchmark::DoNotOptimize(league.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompileLeague)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
