#pragma once
// The user's request to end the watch: SIGINT or SIGTERM on POSIX; Ctrl-C,
// Ctrl-Break or closing the console window on Windows. A request during a
// scan cancels its exchange at once instead of waiting for the server, and
// the main loop sees it as soon as the scan returns or while it waits for
// the next tick.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "net/http_client.h"
#include "tools/watch_console/console_timer.h"

namespace umbra::console {

class StopRequests {
 public:
  // Call before any thread starts: on POSIX the stop signals are blocked in
  // every thread, so that only the watcher takes them.
  static void PrepareProcess();

  // Watches for requests for the object's life; one cancels `http`.
  explicit StopRequests(net::HttpClient& http);
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  bool Came();

  // Waits until `due` (for ever without one). Returns true when a request
  // has come.
  bool WaitUntil(std::optional<ConsoleTimer::Clock::time_point> due);

 private:
  friend class StopRequestsHandler;  // Windows' console control handler

  // The system's part: reports a request through Request().
  void StartWatching();
  void StopWatching();
  void Request();

  net::HttpClient& http_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool came_ = false;
  bool ending_ = false;
  std::thread watcher_;  // POSIX: the thread that takes the signals
};

}  // namespace umbra::console
