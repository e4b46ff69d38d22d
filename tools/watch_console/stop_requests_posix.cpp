#include <pthread.h>
#include <signal.h>

#include "tools/watch_console/stop_requests.h"

// SIGINT and SIGTERM, served on a thread of their own for the whole run.

namespace umbra::console {

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

void StopRequests::PrepareProcess() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void StopRequests::StartWatching() {
  watcher_ = std::thread([this] {
    const sigset_t signals = StopSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    Request();
  });
}

void StopRequests::StopWatching() {
  std::unique_lock<std::mutex> lock(mutex_);
  ending_ = true;
  const bool watcherWaits = !came_;
  lock.unlock();
  // One of its own signals, aimed at the watcher alone, ends its wait.
  if (watcherWaits) pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
}

}  // namespace umbra::console
