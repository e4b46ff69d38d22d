// The history view's folder, as the view's loader reads it: 10,000 numbers
// with fourteen days of history each (four changes a day). The first read
// reads every file; a later read, after one file has grown, lists the
// folder and reads that one file again. The floor is reading the same files'
// bytes with nothing made of them, and listing the folder alone.
//
//   build/bench/history_folder_bench

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/history_folder_fixture.h"
#include "history/history_folder.h"

namespace umbra {
namespace {

using bench::HistoryFolderFixture;

void BM_HistoryFolderFirstRead(benchmark::State& state) {
  HistoryFolderFixture folder;
  for (auto _ : state) {
    HistoryFolder reader(".");
    benchmark::DoNotOptimize(reader.Read());
  }
}
BENCHMARK(BM_HistoryFolderFirstRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryFolderReadAfterOneChange(benchmark::State& state) {
  HistoryFolderFixture folder;
  HistoryFolder reader(".");
  reader.Read();
  int minute = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream("100000.txt", std::ios::binary | std::ios::app)
        << "2026/11/15 " << 1 + minute / 60 % 20 << ":" << minute % 60 << ":00-----\xC0\xEB\xCF\xDF\r\n";
    ++minute;
    state.ResumeTiming();
    benchmark::DoNotOptimize(reader.Read());
  }
}
BENCHMARK(BM_HistoryFolderReadAfterOneChange)->Unit(benchmark::kMillisecond);

// The floor of the first read: every file's bytes read, nothing made.
void BM_FloorReadEveryFile(benchmark::State& state) {
  HistoryFolderFixture folder;
  std::string bytes;
  for (auto _ : state) benchmark::DoNotOptimize(bench::ReadEveryFile(".", bytes));
}
BENCHMARK(BM_FloorReadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace umbra
