// What retelling a scan costs beside the window's lists: the activity takes
// every listed number into its sets as a scan of many numbers fills the
// lists, then settles and hands the sets on to the history view.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <string_view>
#include <vector>

#include "ui/session/watch_activity.h"

namespace {

void BM_RetellScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<QByteArray> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(QByteArray::number(100000000 + i));
  umbra::ui::WatchActivity activity;
  umbra::ui::ListedNumbers kept;  // as the history view keeps the last lists
  QObject::connect(&activity, &umbra::ui::WatchActivity::ScanSettled,
                   [&kept](const umbra::ui::ScanOutcome& outcome) { kept = outcome.listed; });
  int scan = 0;
  for (auto _ : state) {
    activity.ListCleared(umbra::WatchList::Online);
    activity.ListCleared(umbra::WatchList::Offline);
    // A different tenth online each scan.
    for (int i = 0; i < count; ++i) {
      const QByteArray& number = numbers[static_cast<std::size_t>(i)];
      const bool online = (i + scan) % 10 == 0;
      activity.NumberListed(online ? umbra::WatchList::Online : umbra::WatchList::Offline,
                            std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
    }
    activity.ScanApplied();
    ++scan;
  }
  benchmark::DoNotOptimize(kept.online.size());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RetellScan)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
