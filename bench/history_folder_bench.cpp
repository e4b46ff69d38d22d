// The history view's folder, as the view's loader reads it: 10,000 numbers
// with fourteen days of history each (four changes a day). The first read
// reads every file; a later read, after one file has grown, lists the
// folder and reads that one file again. The floor is reading the same files'
// bytes with nothing made of them, and listing the folder alone.
//
//   build/bench/history_folder_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/history_folder.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

constexpr int kNumbers = 10000;
constexpr int kDays = 14;

void WriteFolder() {
  for (int n = 0; n < kNumbers; ++n) {
    std::string text;
    char line[96];
    for (int day = 0; day < kDays; ++day) {
      for (const auto& [hour, event] : {std::pair{7, "\xC9\xCF\xCF\xDF\xC1\xCB!!!"},
                                        std::pair{9, "\xD2\xFE\xC9\xED\xD6\xD0!"},
                                        std::pair{19, "\xC9\xCF\xCF\xDF\xC1\xCB!!!"},
                                        std::pair{23, "\xD2\xFE\xC9\xED\xD6\xD0!"}}) {
        std::snprintf(line, sizeof line, "2026/11/%d %d:%02d:00-----%s\r\n", day + 1, hour, n % 60, event);
        text += line;
      }
    }
    std::ofstream(std::to_string(100000 + n) + ".txt", std::ios::binary) << text;
  }
}

class Folder {
 public:
  Folder() { WriteFolder(); }
 private:
  test::TempWorkingDir dir_;
};

void BM_HistoryFolderFirstRead(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    HistoryFolder reader(".");
    benchmark::DoNotOptimize(reader.Read());
  }
}
BENCHMARK(BM_HistoryFolderFirstRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryFolderReadAfterOneChange(benchmark::State& state) {
  Folder folder;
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
  Folder folder;
  std::string bytes;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::ifstream file(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(file), {});
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FloorReadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace umbra
