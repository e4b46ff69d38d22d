// The history view over 10,000 numbers with fourteen days of history each,
// timed as a user waits for it:
//   - from asking for the view to its list shown: a view made and presented
//     (every file read), and a reload of an open view after a scan turned
//     one number or half of them, as during a watch (the goal for both:
//     within 1 s), with the GUI thread's longest stall meanwhile;
//   - a chosen number's charts drawn: the row chosen, the timeline and the
//     heatmap painted (the goal: within 100 ms).
// Each runs in turn with its floor in every iteration, so a busy machine
// slows both alike. The floor is the simplest code doing the same reading:
// every file's bytes read for a view made; the folder listed with each
// file's size and time, and the grown files' bytes read, for a reload; the
// chosen file's bytes read and two plain widgets of the charts' sizes
// painted for the charts. x_floor is the median time over the floor's
// median, floor_ms the floor, goal_ms the time the user should wait at most,
// stall_ms the longest the GUI thread was away from its events while a load
// was under way and handed over (the worst of all iterations).
//
//   build/bench/history_view_bench

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/history_folder_fixture.h"
#include "ui/history/history_heatmap.h"
#include "ui/history/history_timeline.h"
#include "ui/history/history_view.h"

namespace umbra {
namespace {

using bench::HistoryFolderFixture;
using ui::HistoryView;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times of the measured code and of its floor, one of each per iteration,
// and the GUI thread's longest stall where one is measured.
class Figures {
 public:
  void Add(double measured, double floor, double stall = 0) {
    runs_.push_back(measured);
    floors_.push_back(floor);
    longestStall_ = std::max(longestStall_, stall);
  }
  void Report(benchmark::State& state, double goalMs) const {
    if (runs_.empty()) return;
    state.counters["floor_ms"] = Median(floors_) * 1e3;
    state.counters["x_floor"] = Median(runs_) / Median(floors_);
    state.counters["goal_ms"] = goalMs;
    if (longestStall_ > 0) state.counters["stall_ms"] = longestStall_ * 1e3;
  }

 private:
  std::vector<double> runs_;
  std::vector<double> floors_;
  double longestStall_ = 0;
};

// Waits for the view's next Loaded(); false when none comes within a minute.
// `longestStall` gets the longest the GUI thread went without coming back
// to its event loop while it waited, the handing over of the load included:
// what a user clicking about in the meantime would feel.
bool WaitForLoaded(HistoryView& view, const std::function<void()>& ask, double* longestStall = nullptr) {
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&view, &HistoryView::Loaded, &loop, [&] {
    loaded = true;
    loop.quit();
  });
  QTimer::singleShot(60 * 1000, &loop, &QEventLoop::quit);
  Clock::time_point last;
  double longest = 0;
  const auto beat = [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
  };
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, &loop, beat);
  ask();
  last = Clock::now();
  heartbeat.start(1);
  if (!loaded) loop.exec();
  beat();
  if (longestStall != nullptr) *longestStall = longest;
  return loaded;
}

int ListedRows(HistoryView& view) {
  return view.findChild<QTableView*>(QStringLiteral("NumberTable"))->model()->rowCount();
}

HistoryView::NowFunction FolderNow() {
  return [] { return HistoryFolderFixture::DayAfter(); };
}

// Asked for, the view is made and presented; shown once its list is there
// and painted.
void BM_ViewMadeUntilListed(benchmark::State& state) {
  HistoryFolderFixture folder;
  std::string bytes;
  Figures figures;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(bench::ReadEveryFile(".", bytes));
    const double floor = SecondsSince(start);

    std::optional<HistoryView> view;
    double stall = 0;
    start = Clock::now();
    view.emplace(QStringLiteral("."), nullptr, FolderNow());
    if (!WaitForLoaded(*view, [&] { view->Present(); }, &stall)) return state.SkipWithError("the view never loaded");
    view->repaint();
    const double measured = SecondsSince(start);
    if (ListedRows(*view) != bench::kFolderNumbers) return state.SkipWithError("the list is not whole");
    state.SetIterationTime(measured);
    figures.Add(measured, floor, stall);
    // Present asks for a load of its own after the constructor's: it ends
    // with the view, outside the time.
    view.reset();
  }
  figures.Report(state, 1000);
}
BENCHMARK(BM_ViewMadeUntilListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// An open view read again a minute after the last time, as its refresh
// does, after a scan turned `state.range(0)` numbers, spread over the list:
// one, or half of them, as a watch of numbers that all flip sees. Their
// files are read again and their rows change.
void BM_ViewReloadAfterAScanUntilListed(benchmark::State& state) {
  const int turned = static_cast<int>(state.range(0));
  HistoryFolderFixture folder;
  long long now = HistoryFolderFixture::DayAfter();
  HistoryView view(QStringLiteral("."), nullptr, [&now] { return now; });
  view.show();
  if (!WaitForLoaded(view, [] {})) return state.SkipWithError("the view never loaded");
  std::vector<std::string> files;
  for (int i = 0; i < turned; ++i) {
    files.push_back(std::to_string(HistoryFolderFixture::kFirstNumber + i * (bench::kFolderNumbers / turned)) + ".txt");
  }
  std::string bytes;
  Figures figures;
  int minute = 0;
  for (auto _ : state) {
    // Every file ends offline: online first, then offline again, and so on.
    char line[64];
    std::snprintf(line, sizeof line, "2026/11/15 %d:%02d:00-----%s\r\n", minute / 60, minute % 60,
                  minute % 2 == 0 ? "\xC9\xCF\xCF\xDF\xC1\xCB!!!" : "\xD2\xFE\xC9\xED\xD6\xD0!");
    for (const std::string& file : files) std::ofstream(file, std::ios::binary | std::ios::app) << line;
    ++minute;
    now = HistoryFolderFixture::DayAfter() + 60LL * minute;

    auto start = Clock::now();
    std::size_t listed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      listed += entry.file_size();
      benchmark::DoNotOptimize(entry.last_write_time());
    }
    benchmark::DoNotOptimize(listed);
    for (const std::string& file : files) benchmark::DoNotOptimize(bench::ReadOneFile(file, bytes));
    const double floor = SecondsSince(start);

    double stall = 0;
    start = Clock::now();
    if (!WaitForLoaded(view, [&] { view.Reload(); }, &stall)) return state.SkipWithError("the view never loaded");
    view.repaint();
    const double measured = SecondsSince(start);
    if (ListedRows(view) != bench::kFolderNumbers) return state.SkipWithError("the list is not whole");
    state.SetIterationTime(measured);
    figures.Add(measured, floor, stall);
  }
  figures.Report(state, 1000);
}
BENCHMARK(BM_ViewReloadAfterAScanUntilListed)
    ->Arg(1)
    ->Arg(bench::kFolderNumbers / 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// A number chosen in the open view, its timeline and heatmap painted.
void BM_ChosenNumbersChartsDrawn(benchmark::State& state) {
  HistoryFolderFixture folder;
  HistoryView view(QStringLiteral("."), nullptr, FolderNow());
  view.show();
  if (!WaitForLoaded(view, [] {})) return state.SkipWithError("the view never loaded");
  auto* timeline = view.findChild<ui::HistoryTimeline*>();
  auto* heatmap = view.findChild<ui::HistoryHeatmap*>();
  QWidget plainTimeline;
  QWidget plainHeatmap;
  plainTimeline.resize(timeline->size());
  plainHeatmap.resize(heatmap->size());
  std::string bytes;
  Figures figures;
  int choice = 0;
  for (auto _ : state) {
    // Rows all over the list, never the one already chosen.
    const QString number = QString::number(HistoryFolderFixture::kFirstNumber + (++choice * 7919) % bench::kFolderNumbers);

    auto start = Clock::now();
    benchmark::DoNotOptimize(bench::ReadOneFile(number.toStdString() + ".txt", bytes));
    benchmark::DoNotOptimize(plainTimeline.grab());
    benchmark::DoNotOptimize(plainHeatmap.grab());
    const double floor = SecondsSince(start);

    start = Clock::now();
    if (!view.ChooseNumber(number)) return state.SkipWithError("a listed number could not be chosen");
    benchmark::DoNotOptimize(timeline->grab());
    benchmark::DoNotOptimize(heatmap->grab());
    const double measured = SecondsSince(start);
    if (timeline->Days().size() != std::size_t{HistoryView::kTimelineDays}) return state.SkipWithError("the timeline is not whole");
    state.SetIterationTime(measured);
    figures.Add(measured, floor);
  }
  figures.Report(state, 100);
}
BENCHMARK(BM_ChosenNumbersChartsDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umbra
