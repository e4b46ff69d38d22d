// umbrascope-watch: the watch on a terminal, for servers and scripts. The
// same core as the window; Config.ini supplies what the command line leaves out.

#include <chrono>
#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/http_client.h"
#include "settings/settings.h"
#include "tools/watch_console/command_line.h"
#include "tools/watch_console/console_timer.h"
#include "tools/watch_console/console_view.h"
#include "tools/watch_console/stop_requests.h"
#include "watch/date_time_text.h"
#include "base/console_output.h"
#include "base/gbk.h"
#include "base/program_arguments.h"
#include "watch/presence_query.h"
#include "watch/watch_cycle.h"

namespace {

using umbra::console::ConsoleTimer;
using umbra::console::StopRequests;

constexpr int kScanFailed = 1;
constexpr int kMessageShown = 2;

// The console's view, less the failure line of an exchange that a stop
// request cancelled: the user asked the watch to end, nothing failed.
class QuietWhenCancelled final : public umbra::WatchView {
 public:
  explicit QuietWhenCancelled(umbra::WatchView& view)
      : view_(view), cancelled_(umbra::net::ExchangeCancelled().what()) {}

  std::string NumbersText() override { return view_.NumbersText(); }
  std::string RefreshText() override { return view_.RefreshText(); }
  void ClearList(umbra::WatchList list) override { view_.ClearList(list); }
  void AppendAndSelect(umbra::WatchList list, std::string_view line) override { view_.AppendAndSelect(list, line); }
  void AppendEvent(const umbra::EventLine& line) override {
    if (line.kind == umbra::EventLine::Kind::Failure && line.message == cancelled_) return;
    view_.AppendEvent(line);
  }
  void ShowMessage(const std::string& text) override { view_.ShowMessage(text); }
  void SetQueryEnabled(bool enabled) override { view_.SetQueryEnabled(enabled); }
  void SetStopEnabled(bool enabled) override { view_.SetStopEnabled(enabled); }

 private:
  umbra::WatchView& view_;
  const std::string cancelled_;
};

int Run(const umbra::console::CommandLine& line) {
  StopRequests::PrepareProcess();  // before any thread starts

  umbra::settings::Settings settings = umbra::settings::LoadSettings();
  if (line.numbers) settings.numbers = umbra::Utf8ToGbk(*line.numbers);
  if (line.refresh) settings.refreshTime = umbra::Utf8ToGbk(*line.refresh);
  if (line.endpoint) settings.endpoint = *line.endpoint;
  const std::string endpoint =
      settings.endpoint.empty() ? umbra::kDefaultPresenceEndpoint : settings.endpoint;

  // The numbers may run to megabytes: moved, not copied.
  umbra::console::ConsoleView console(std::move(settings.numbers), settings.refreshTime, stdout, stderr,
                                      line.json ? umbra::console::OutputForm::Json
                                                : umbra::console::OutputForm::Text);
  QuietWhenCancelled view(console);
  ConsoleTimer timer;
  umbra::SystemClock clock;
  umbra::net::HttpClient http;
  umbra::WatchCycle watch(view, timer, clock, http, endpoint);
  StopRequests stop(http);

  watch.Start();
  // A stop request ends the run the same way whenever it comes, even in the
  // only scan of --once.
  if (stop.Came()) {
    watch.Stop();
    return 0;
  }
  // The message has been printed; without a working watch there is nothing
  // left to do.
  if (console.MessageWasShown()) return kMessageShown;
  if (line.once) {
    console.PrintLists();
    return watch.LastScanFailed() ? kScanFailed : 0;
  }
  for (;;) {
    if (stop.WaitUntil(timer.NextTick())) {
      watch.Stop();
      return 0;
    }
    const auto due = timer.NextTick();
    const auto now = ConsoleTimer::Clock::now();
    if (!due || *due > now) continue;
    timer.Ticked(now);
    watch.Tick();
    if (stop.Came()) {
      watch.Stop();
      return 0;
    }
    if (console.MessageWasShown()) return kMessageShown;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The date-time text follows the user's regional format.
  std::setlocale(LC_ALL, "");
  umbra::UseUtf8Console();
  try {
    const auto line = umbra::console::ParseCommandLine(umbra::ProgramArguments(argc, argv));
    if (line.help) {
      std::fputs(umbra::console::kUsage, stdout);
      return 0;
    }
    return Run(line);
  } catch (const umbra::console::UsageError& e) {
    std::fprintf(stderr, "umbrascope-watch: %s\n%s", e.what(), umbra::console::kUsage);
    return kMessageShown;
  } catch (const std::exception& e) {
    // What the window's error display would show, such as a refresh time
    // that is no integer at a tick.
    std::fprintf(stderr, "%s\n", umbra::GbkToUtf8(e.what()).c_str());
    return kMessageShown;
  }
}
