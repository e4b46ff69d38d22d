#include "base/quit_signals.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "base/system_call_error.h"

// Windows has no signals: the console's control handler stands in, which the
// system calls on a thread of its own. Ctrl-C and Ctrl-Break are SIGINT's
// counterparts; closing the console window is SIGHUP's where that is caught,
// else SIGTERM's, as a logoff or shutdown is. NotifierHandle() is an event,
// set while a request waits to be taken.

namespace umbra::os {

namespace {

struct Requests {
  std::mutex mutex;
  std::deque<QuitSignal> waiting;
  std::vector<QuitSignal> caught;
  HANDLE pending = nullptr;  // manual-reset: set while `waiting` holds one
  HANDLE ended = nullptr;    // set when the QuitSignals object goes
};

std::atomic<Requests*> active{nullptr};

// The signal a console event stands for, among those caught; nothing when
// none is, and the system's own handling (the end of the process) follows.
std::optional<QuitSignal> SignalFor(DWORD event, const std::vector<QuitSignal>& caught) {
  std::vector<QuitSignal> candidates;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      candidates = {QuitSignal::Interrupt};
      break;
    case CTRL_CLOSE_EVENT:
      candidates = {QuitSignal::HangUp, QuitSignal::Terminate, QuitSignal::Interrupt};
      break;
    default:  // CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
      candidates = {QuitSignal::Terminate};
      break;
  }
  for (const QuitSignal signal : candidates) {
    if (std::find(caught.begin(), caught.end(), signal) != caught.end()) return signal;
  }
  return std::nullopt;
}

BOOL WINAPI NoteConsoleEvent(DWORD event) {
  Requests* requests = active.load();
  if (requests == nullptr) return FALSE;
  {
    const std::lock_guard<std::mutex> lock(requests->mutex);
    const std::optional<QuitSignal> signal = SignalFor(event, requests->caught);
    if (!signal) return FALSE;
    requests->waiting.push_back(*signal);
    SetEvent(requests->pending);
  }
  // After a close, logoff or shutdown Windows ends the process as soon as
  // the handler returns: the program gets until its QuitSignals goes, within
  // the few seconds Windows allows, to finish what it writes.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    WaitForSingleObject(requests->ended, 4500);
  }
  return TRUE;
}

Requests& Of(std::intptr_t handle) { return *reinterpret_cast<Requests*>(handle); }

}  // namespace

void QuitSignals::StartCatching() {
  auto* requests = new Requests;
  requests->caught = caught_;
  requests->pending = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  requests->ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const auto release = [requests] {
    if (requests->pending != nullptr) CloseHandle(requests->pending);
    if (requests->ended != nullptr) CloseHandle(requests->ended);
    delete requests;
  };
  if (requests->pending == nullptr || requests->ended == nullptr) {
    release();
    throw SystemCallError(ENOMEM);
  }
  Requests* none = nullptr;
  if (!active.compare_exchange_strong(none, requests)) {
    release();
    throw std::logic_error("QuitSignals: another one is still catching the signals");
  }
  if (!SetConsoleCtrlHandler(NoteConsoleEvent, TRUE)) {
    active.store(nullptr);
    release();
    throw SystemCallError(EINVAL);
  }
  readEnd_ = reinterpret_cast<std::intptr_t>(requests->pending);
  writeEnd_ = reinterpret_cast<std::intptr_t>(requests);
}

QuitSignals::~QuitSignals() {
  Requests& requests = Of(writeEnd_);
  SetConsoleCtrlHandler(NoteConsoleEvent, FALSE);
  active.store(nullptr);
  SetEvent(requests.ended);
  // A handler still under way holds `requests`: it is left to the process's
  // end, as the handler may be waiting on it.
}

std::optional<QuitSignal> QuitSignals::Take() {
  Requests& requests = Of(writeEnd_);
  const std::lock_guard<std::mutex> lock(requests.mutex);
  if (requests.waiting.empty()) return std::nullopt;
  const QuitSignal signal = requests.waiting.front();
  requests.waiting.pop_front();
  if (requests.waiting.empty()) ResetEvent(requests.pending);
  return signal;
}

void QuitSignals::WaitForSignalOrCancel(const WaitCanceller& canceller) {
  HANDLE waits[2] = {reinterpret_cast<HANDLE>(readEnd_), reinterpret_cast<HANDLE>(canceller.SystemHandle())};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_FAILED) throw SystemCallError(EINVAL);
}

}  // namespace umbra::os
