// Reading a history file back, against a floor: the same bytes cut into
// lines with memchr and nothing else. The ratio of the two times is what a
// line's parse (date-time text, event text, the moment it names) costs over
// touching its bytes.
//
// BM_StreamHistoryFileVsReadLoop reads a file of Arg MiB as
// umbrascope-history does (in pieces, sessions built as the changes come)
// against a plain read loop over the same file, both on one thread;
// x_floor is the ratio of the medians, floor_ms the read loop's time. The
// file goes to /dev/shm, and each reading finds it cached.
// BM_StreamColdHistoryFileVsReadLoop does the same with the file on the disk
// (/var/tmp) and none of it cached, as on a first look at a big file.
// TMPDIR, when set, names the folder for both.
// Run:
//   build/bench/history_reader_bench --benchmark_filter=VsReadLoop

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "tests/support/temp_working_dir.h"

#include "base/local_epoch.h"
#include "history/history_reader.h"
#include "history/number_presence.h"

namespace umbra {
namespace {

// A busy number's file: `lines` changes some forty minutes apart, in order,
// in the forms the program has written, online and offline in turn.
std::string HistoryText(std::size_t lines) {
  static const char* const kEvents[] = {"\xC9\xCF\xCF\xDF\xC1\xCB!!!", "\xD2\xFE\xC9\xED\xD6\xD0!"};
  std::string text;
  LocalDateTime at{2025, 1, 1, 0, 0, 0, 0};
  int minuteOfYear = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    minuteOfYear += 41;
    const int day = minuteOfYear / (24 * 60);
    at = LocalDateTime{2025, 1, 1 + day, minuteOfYear / 60 % 24, minuteOfYear % 60, static_cast<int>(i % 60), 0};
    // Day numbers past the month's end: let the calendar roll them over.
    at = LocalAtEpochSeconds(LocalToEpochSeconds(at));
    char stamp[64];
    if (i % 3 == 0) {
      std::snprintf(stamp, sizeof stamp, "%04d\xC4\xEA%02d\xD4\xC2%02d\xC8\xD5 %02d\xCA\xB1%02d\xB7\xD6%02d\xC3\xEB",
                    at.year, at.month, at.day, at.hour, at.minute, at.second);
    } else {
      std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%02d:%02d", at.year, at.month, at.day, at.hour, at.minute,
                    at.second);
    }
    text += stamp;
    text += "-----";
    text += kEvents[i % 2];
    text += "\r\n";
  }
  return text;
}

void BM_ReadHistoryText(benchmark::State& state) {
  const std::string text = HistoryText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    HistoryLog log = ReadHistoryText(text);
    benchmark::DoNotOptimize(PresenceOf(log.events, WatchedSpans{}));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadHistoryText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor: finding every line end of the same bytes.
void BM_FloorCountLines(benchmark::State& state) {
  const std::string text = HistoryText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const char* at = text.data(); (at = static_cast<const char*>(
                                            std::memchr(at, '\n', text.data() + text.size() - at))) != nullptr;
         ++at) {
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloorCountLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The size of the pieces ReadFileInPieces reads.
constexpr std::size_t kPieceSize = 256 * 1024;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Leaves none of the file's pages in the page cache, so the next read comes
// from the disk, as the first read of a big file does.
void DropFromPageCache(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// The floor: the file read to its end in pieces of the reader's size, with
// nothing done to the bytes. How many were read.
std::size_t PlainReadLoop(const char* path) {
  static const std::unique_ptr<char[]> buffer(new char[kPieceSize]);
  const int fd = open(path, O_RDONLY);
  if (fd < 0) std::abort();
  std::size_t bytesRead = 0;
  for (ssize_t n; (n = read(fd, buffer.get(), kPieceSize)) > 0;) bytesRead += static_cast<std::size_t>(n);
  close(fd);
  return bytesRead;
}

// Both readings of the file, each `cold` (from the disk) or warm (from the
// page cache); x_floor is the ratio of their medians.
void StreamHistoryFileVsReadLoop(benchmark::State& state, const char* folder, bool cold) {
  const char* saved = std::getenv("TMPDIR");
  if (!saved && std::filesystem::is_directory(folder)) setenv("TMPDIR", folder, 1);
  std::optional<test::TempWorkingDir> dir;
  dir.emplace();
  if (!saved) unsetenv("TMPDIR");
  {
    const std::string block = HistoryText(100000);
    const std::size_t wanted = static_cast<std::size_t>(state.range(0)) << 20;
    std::string bytes;
    bytes.reserve(wanted + block.size());
    while (bytes.size() < wanted) bytes += block;
    test::WriteFileBytes("10001.txt", bytes);
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> floors;
  std::vector<double> reads;
  std::size_t sessions = 0;
  for (auto _ : state) {
    if (cold) DropFromPageCache("10001.txt");
    auto start = Clock::now();
    benchmark::DoNotOptimize(PlainReadLoop("10001.txt"));
    floors.push_back(std::chrono::duration<double>(Clock::now() - start).count());

    if (cold) DropFromPageCache("10001.txt");
    start = Clock::now();
    PresenceWalk walk(WatchedSpans{}, nullptr, [&sessions](const OnlineSession&) { ++sessions; });
    std::size_t skipped = 0;
    HistoryLineStream stream(
        [&](std::span<const HistoryEvent> events) {
          for (const HistoryEvent& event : events) walk.Take(event);
        },
        [&skipped](std::size_t) { ++skipped; });
    ReadFileInPieces("10001.txt", [&stream](std::string_view piece) {
      stream.Take(piece);
      return true;
    });
    stream.Finish();
    walk.Finish();
    benchmark::DoNotOptimize(skipped);
    reads.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  benchmark::DoNotOptimize(sessions);
  state.counters["x_floor"] = Median(reads) / Median(floors);
  state.counters["floor_ms"] = Median(floors) * 1000;
  state.counters["read_ms"] = Median(reads) * 1000;
}

// The file in memory (/dev/shm), read again while its pages are cached: the
// read loop costs only the copy, so the ratio is the parse's whole cost.
void BM_StreamHistoryFileVsReadLoop(benchmark::State& state) {
  StreamHistoryFileVsReadLoop(state, "/dev/shm", false);
}
BENCHMARK(BM_StreamHistoryFileVsReadLoop)->Arg(64)->Iterations(5)->Unit(benchmark::kMillisecond);

// The file on the disk (/var/tmp), each reading starting with none of it
// cached, as a user's first look at a big file does.
void BM_StreamColdHistoryFileVsReadLoop(benchmark::State& state) {
  StreamHistoryFileVsReadLoop(state, "/var/tmp", true);
}
BENCHMARK(BM_StreamColdHistoryFileVsReadLoop)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umbra
