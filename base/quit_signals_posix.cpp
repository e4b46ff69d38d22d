#include "base/quit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "base/system_call_error.h"

namespace umbra::os {

namespace {

// The pipe's writing end, for the handler, which gets no other way in. An
// atomic int is lock-free, so the handler may read it.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The handling each caught signal had before, put back at the end.
struct sigaction previousActions[3];

int SignalNumber(QuitSignal signal) {
  switch (signal) {
    case QuitSignal::Interrupt:
      return SIGINT;
    case QuitSignal::Terminate:
      return SIGTERM;
    case QuitSignal::HangUp:
      return SIGHUP;
  }
  return SIGTERM;
}

std::size_t Slot(QuitSignal signal) { return static_cast<std::size_t>(signal); }

// Only what is safe in a handler: one byte into the pipe. A pipe full of
// signals nobody took is readable all the same; the byte may go.
void NoteSignal(int number) {
  const int savedErrno = errno;
  const int fd = signalPipe.load();
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void QuitSignals::StartCatching() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw SystemCallError(errno);
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  int none = -1;
  if (!signalPipe.compare_exchange_strong(none, ends[1])) {
    close(ends[0]);
    close(ends[1]);
    throw std::logic_error("QuitSignals: another one is still catching the signals");
  }
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // The calls the signal interrupts in other threads go on by themselves
  // where the system can restart them; the rest retry on EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < caught_.size(); ++i) {
    if (sigaction(SignalNumber(caught_[i]), &action, &previousActions[Slot(caught_[i])]) != 0) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j) {
        sigaction(SignalNumber(caught_[j]), &previousActions[Slot(caught_[j])], nullptr);
      }
      signalPipe.store(-1);
      close(ends[0]);
      close(ends[1]);
      throw SystemCallError(error);
    }
  }
}

QuitSignals::~QuitSignals() {
  for (const QuitSignal signal : caught_) sigaction(SignalNumber(signal), &previousActions[Slot(signal)], nullptr);
  signalPipe.store(-1);
  close(static_cast<int>(readEnd_));
  close(static_cast<int>(writeEnd_));
}

std::optional<QuitSignal> QuitSignals::Take() {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = read(static_cast<int>(readEnd_), &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return std::nullopt;
    switch (byte) {
      case SIGINT:
        return QuitSignal::Interrupt;
      case SIGHUP:
        return QuitSignal::HangUp;
      default:
        return QuitSignal::Terminate;
    }
  }
}

void QuitSignals::WaitForSignalOrCancel(const WaitCanceller& canceller) {
  const int cancelFd = static_cast<int>(canceller.SystemHandle());
  pollfd entries[2] = {{static_cast<int>(readEnd_), POLLIN, 0}, {cancelFd, POLLIN, 0}};
  if (poll(entries, 2, -1) < 0 && errno != EINTR) throw SystemCallError(errno);
}

}  // namespace umbra::os
