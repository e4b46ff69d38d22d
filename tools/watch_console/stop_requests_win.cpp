#include <windows.h>

#include <atomic>

#include "tools/watch_console/stop_requests.h"

// Ctrl-C, Ctrl-Break, closing the console window, logging off and shutting
// down, through the console's control handler, which Windows calls on a
// thread of its own.

namespace umbra::console {

namespace {

std::atomic<StopRequests*> watching{nullptr};

}  // namespace

// The handler may see no object; it is told which one through `watching`.
class StopRequestsHandler {
 public:
  static BOOL WINAPI Handle(DWORD event) {
    StopRequests* stop = watching.load();
    if (stop == nullptr) return FALSE;  // the system's default: end the process
    stop->Request();
    // For a close, log-off or shut-down, Windows ends the process once the
    // handler returns: the main thread gets a moment to finish the scan's
    // writes and return first.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(3000);
    return TRUE;
  }
};

void StopRequests::PrepareProcess() {}

void StopRequests::StartWatching() {
  watching.store(this);
  SetConsoleCtrlHandler(StopRequestsHandler::Handle, TRUE);
}

void StopRequests::StopWatching() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  SetConsoleCtrlHandler(StopRequestsHandler::Handle, FALSE);
  watching.store(nullptr);
}

}  // namespace umbra::console
