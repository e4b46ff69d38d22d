// umbrascope-watch: the watch on a terminal, for servers and scripts. The
// same core as the window; Config.ini supplies what the command line leaves out.

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/quit_signals.h"
#include "base/system_call_error.h"
#include "base/working_folder.h"
#include "base/wait_canceller.h"
#include "names/names_file.h"
#include "net/http_client.h"
#include "settings/settings.h"
#include "tools/watch_console/command_line.h"
#include "tools/watch_console/console_timer.h"
#include "tools/watch_console/console_view.h"
#include "watch/clock.h"
#include "base/console_output.h"
#include "base/gbk.h"
#include "base/program_arguments.h"
#include "watch/presence_query.h"
#include "watch/watch_cycle.h"

namespace {

using umbra::console::ConsoleTimer;

constexpr int kScanFailed = 1;
constexpr int kMessageShown = 2;

// SIGINT and SIGTERM, watched on a thread of their own for the whole run: a
// signal during a scan cancels its exchange at once instead of waiting for
// the server, and the main loop sees it as soon as the scan returns or while
// it waits for the next tick.
class StopSignals {
 public:
  // `signals` must catch them from before the watch starts: one that comes
  // earlier waits there and ends the run just the same.
  StopSignals(umbra::os::QuitSignals& signals, umbra::net::HttpClient& http)
      : signals_(signals), http_(http), watcher_([this] { Watch(); }) {}

  ~StopSignals() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    ended_.Cancel();
    watcher_.join();
  }

  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Came() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return came_;
  }

  // The status the run ends with once Came: 0 for a signal; when watching
  // for the signals failed (which cannot go on unwatched), the failure is
  // said and the run ends as a refused one.
  int EndStatus() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) return 0;
    std::fprintf(stderr, "umbrascope-watch: cannot watch for Ctrl-C: %s\n", umbra::GbkToUtf8(*failure_).c_str());
    return kMessageShown;
  }

  // Waits until `due` (for ever without one). Returns true when a signal
  // has come.
  bool WaitUntil(std::optional<ConsoleTimer::Clock::time_point> due) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (due) {
      changed_.wait_until(lock, *due, [this] { return came_; });
    } else {
      changed_.wait(lock, [this] { return came_; });
    }
    return came_;
  }

 private:
  void Watch() {
    std::optional<std::string> failure;
    try {
      if (!signals_.Wait(ended_)) return;
    } catch (const std::exception& e) {
      // Not let out of the thread, where it would end the process unsaid.
      failure = e.what();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ending_) return;
    failure_ = std::move(failure);
    came_ = true;
    http_.Cancel();
    changed_.notify_all();
  }

  umbra::os::QuitSignals& signals_;
  umbra::net::HttpClient& http_;
  umbra::os::WaitCanceller ended_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool came_ = false;
  bool ending_ = false;
  std::optional<std::string> failure_;
  std::thread watcher_;  // last: it starts with everything above in place
};

// The part of `folder` (UTF-8) that is a file: the folder itself or one
// above it, as the command line names it; nothing when no file is in the way.
std::optional<std::string> FileInTheWay(const std::string& folder) {
  std::error_code error;
  std::filesystem::path part(std::u8string(folder.begin(), folder.end()));
  for (; !part.empty(); part = part.parent_path()) {
    const std::filesystem::file_status status = std::filesystem::status(part, error);
    if (std::filesystem::exists(status)) {
      if (std::filesystem::is_directory(status)) return std::nullopt;
      const std::u8string name = part.u8string();
      return std::string(name.begin(), name.end());
    }
    if (part == part.parent_path()) break;  // the root
  }
  return std::nullopt;
}

int Run(const umbra::console::CommandLine& line) {
  // Caught from the start, so that a signal that comes while the settings
  // are read ends the run as cleanly as one during the watch.
  umbra::os::QuitSignals stopSignals({umbra::os::QuitSignal::Interrupt, umbra::os::QuitSignal::Terminate});

  umbra::settings::Settings settings = umbra::settings::LoadSettings();
  if (line.numbers) settings.numbers = umbra::Utf8ToGbk(*line.numbers);
  if (line.refresh) settings.refreshTime = umbra::Utf8ToGbk(*line.refresh);
  if (line.endpoint) settings.endpoint = *line.endpoint;
  const std::string endpoint =
      settings.endpoint.empty() ? umbra::kDefaultPresenceEndpoint : settings.endpoint;

  // Names show only in the JSON lines; the text output stays the event
  // log's own, so only --json reads the names file.
  std::optional<umbra::names::NameBook> names;
  if (line.json) names = umbra::names::LoadNames(umbra::names::NamesFilePath(), stderr);

  // The fields stay as the command line and Config.ini gave them for the
  // whole run; the numbers may run to megabytes and are read, not copied.
  const umbra::WatchInputs inputs{settings.numbers, settings.refreshTime};
  umbra::console::ConsoleView console(stdout, stderr,
                                      line.json ? umbra::console::OutputForm::Json
                                                : umbra::console::OutputForm::Text,
                                      names ? &*names : nullptr);
  ConsoleTimer timer;
  umbra::SystemClock clock;
  umbra::net::HttpClient http;
  umbra::WatchCycle watch(clock, http, endpoint);
  StopSignals stop(stopSignals, http);
  // Whether the last scan that got past its input checks failed: what a
  // single scan's exit status says.
  bool lastScanFailed = false;
  const auto draw = [&](umbra::WatchReport report) {
    timer.Follow(report.timer);
    if (report.scanned) lastScanFailed = report.Failed();
    console.Draw(std::move(report));
  };

  draw(watch.Start(inputs));
  // A signal ends the run the same way whenever it comes, even in the only
  // scan of --once.
  if (stop.Came()) {
    draw(watch.Stop());
    return stop.EndStatus();
  }
  // The message has been printed; without a working watch there is nothing
  // left to do.
  if (console.MessageWasShown()) return kMessageShown;
  if (line.once) {
    console.PrintLists();
    return lastScanFailed ? kScanFailed : 0;
  }
  for (;;) {
    if (stop.WaitUntil(timer.NextTick())) {
      draw(watch.Stop());
      return stop.EndStatus();
    }
    const auto due = timer.NextTick();
    const auto now = ConsoleTimer::Clock::now();
    if (!due || *due > now) continue;
    timer.Ticked(now);
    draw(watch.Tick(inputs));
    if (stop.Came()) {
      draw(watch.Stop());
      return stop.EndStatus();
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
    if (line.folder) {
      try {
        umbra::os::EnterFolder(*line.folder);
      } catch (const umbra::os::SystemCallError& e) {
        // The system says "Not a directory" or "No such file" for a file
        // standing where the folder (or one above it) should be: named.
        const std::optional<std::string> file = FileInTheWay(*line.folder);
        const std::string why = file ? "\"" + *file + "\" is a file, not a folder" : umbra::GbkToUtf8(e.what());
        std::fprintf(stderr, "umbrascope-watch: cannot work in folder \"%s\": %s\n", line.folder->c_str(),
                     why.c_str());
        return kMessageShown;
      }
    }
    return Run(line);
  } catch (const umbra::console::UsageError& e) {
    std::fprintf(stderr, "umbrascope-watch: %s\n%s", e.what(), umbra::console::kUsage);
    return kMessageShown;
  } catch (const std::bad_alloc&) {
    std::fputs("umbrascope-watch: out of memory\n", stderr);
    return kMessageShown;
  } catch (const std::exception& e) {
    // What the window's error display would show, such as a refresh time
    // that is no integer at a tick.
    std::fprintf(stderr, "%s\n", umbra::GbkToUtf8(e.what()).c_str());
    return kMessageShown;
  }
}
