// The history view over 10,000 numbers with fourteen days of history each,
// timed as a user waits for it:
//   - from asking for the view to its list shown: a view made and presented
//     (every file read), and a reload of an open view after one number's
//     file grew, as during a watch (the goal for both: within 1 s);
//   - a chosen number's charts drawn: the row chosen, the timeline and the
//     heatmap painted (the goal: within 100 ms).
// Each runs in turn with its floor in every iteration, so a busy machine
// slows both alike. The floor is the simplest code doing the same reading:
// every file's bytes read for a view made; the folder listed with each
// file's size and time, and the grown file's bytes read, for a reload; the
// chosen file's bytes read and two plain widgets of the charts' sizes
// painted for the charts. x_floor is the median time over the floor's
// median, floor_ms the floor, goal_ms the time the user should wait at most.
//
//   build/bench/history_view_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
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

// Times of the measured code and of its floor, one of each per iteration.
class Figures {
 public:
  void Add(double measured, double floor) {
    runs_.push_back(measured);
    floors_.push_back(floor);
  }
  void Report(benchmark::State& state, double goalMs) const {
    if (runs_.empty()) return;
    state.counters["floor_ms"] = Median(floors_) * 1e3;
    state.counters["x_floor"] = Median(runs_) / Median(floors_);
    state.counters["goal_ms"] = goalMs;
  }

 private:
  std::vector<double> runs_;
  std::vector<double> floors_;
};

// Waits for the view's next Loaded(); false when none comes within a minute.
bool WaitForLoaded(HistoryView& view, const std::function<void()>& ask) {
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&view, &HistoryView::Loaded, &loop, [&] {
    loaded = true;
    loop.quit();
  });
  QTimer::singleShot(60 * 1000, &loop, &QEventLoop::quit);
  ask();
  if (!loaded) loop.exec();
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
    start = Clock::now();
    view.emplace(QStringLiteral("."), nullptr, FolderNow());
    if (!WaitForLoaded(*view, [&] { view->Present(); })) return state.SkipWithError("the view never loaded");
    view->repaint();
    const double measured = SecondsSince(start);
    if (ListedRows(*view) != bench::kFolderNumbers) return state.SkipWithError("the list is not whole");
    state.SetIterationTime(measured);
    figures.Add(measured, floor);
    // Present asks for a load of its own after the constructor's: it ends
    // with the view, outside the time.
    view.reset();
  }
  figures.Report(state, 1000);
}
BENCHMARK(BM_ViewMadeUntilListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// An open view read again after a scan added a line to one number's file.
void BM_ViewReloadAfterOneChangeUntilListed(benchmark::State& state) {
  HistoryFolderFixture folder;
  HistoryView view(QStringLiteral("."), nullptr, FolderNow());
  view.show();
  if (!WaitForLoaded(view, [] {})) return state.SkipWithError("the view never loaded");
  std::string bytes;
  Figures figures;
  int minute = 0;
  for (auto _ : state) {
    const std::string grown = std::to_string(HistoryFolderFixture::kFirstNumber + minute * 7 % bench::kFolderNumbers) + ".txt";
    std::ofstream(grown, std::ios::binary | std::ios::app)
        << "2026/11/15 " << 1 + minute / 60 % 20 << ":" << minute % 60 << ":00-----\xC0\xEB\xCF\xDF\r\n";
    ++minute;

    auto start = Clock::now();
    std::size_t listed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      listed += entry.file_size();
      benchmark::DoNotOptimize(entry.last_write_time());
    }
    benchmark::DoNotOptimize(listed);
    benchmark::DoNotOptimize(bench::ReadOneFile(grown, bytes));
    const double floor = SecondsSince(start);

    start = Clock::now();
    if (!WaitForLoaded(view, [&] { view.Reload(); })) return state.SkipWithError("the view never loaded");
    view.repaint();
    const double measured = SecondsSince(start);
    if (ListedRows(view) != bench::kFolderNumbers) return state.SkipWithError("the list is not whole");
    state.SetIterationTime(measured);
    figures.Add(measured, floor);
  }
  figures.Report(state, 1000);
}
BENCHMARK(BM_ViewReloadAfterOneChangeUntilListed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
