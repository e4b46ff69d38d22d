#include "tools/watch_console/stop_requests.h"

namespace umbra::console {

StopRequests::StopRequests(net::HttpClient& http) : http_(http) { StartWatching(); }

StopRequests::~StopRequests() { StopWatching(); }

bool StopRequests::Came() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return came_;
}

bool StopRequests::WaitUntil(std::optional<ConsoleTimer::Clock::time_point> due) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (due) {
    changed_.wait_until(lock, *due, [this] { return came_; });
  } else {
    changed_.wait(lock, [this] { return came_; });
  }
  return came_;
}

void StopRequests::Request() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (ending_) return;
  came_ = true;
  http_.Cancel();
  changed_.notify_all();
}

}  // namespace umbra::console
