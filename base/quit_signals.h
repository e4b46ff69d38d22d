#pragma once
// The system's requests that the program end (a terminal's Ctrl-C, a
// logout's or a service manager's terminate, a closed terminal), taken
// without acting inside the signal handler: the handler only notes the
// signal, and the program learns of it where it can act safely, through a
// descriptor it watches (a QSocketNotifier in an event loop) or a wait on a
// thread of its own.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "base/wait_canceller.h"

namespace umbra::os {

enum class QuitSignal {
  Interrupt,  // SIGINT: Ctrl-C on the terminal
  Terminate,  // SIGTERM: kill, a logout, systemctl stop
  HangUp,     // SIGHUP: the terminal or the session went away
};

// For the object's life, the signals in `caught` no longer end the process;
// each one that comes is noted, in the order they came, until taken. Others
// keep their handling. At the end, the handling in place before returns.
// One object at a time in a process.
class QuitSignals {
 public:
  // Throws SystemCallError when the system refuses, std::logic_error when
  // another QuitSignals lives.
  explicit QuitSignals(std::initializer_list<QuitSignal> caught);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Readable while a signal waits to be taken: a descriptor for poll() or a
  // QSocketNotifier (which takes it as it is).
  std::intptr_t NotifierHandle() const { return readEnd_; }

  // The earliest signal not yet taken, or nothing when none waits. Never
  // blocks.
  std::optional<QuitSignal> Take();

  // Blocks until a signal comes and takes it, or until `canceller` is
  // cancelled, which gives nothing. A signal that has already come is taken
  // at once, even with `canceller` cancelled.
  std::optional<QuitSignal> Wait(const WaitCanceller& canceller);

 private:
  // The system's part of the constructor, for the signals in caught_.
  void StartCatching();
  // Blocks until a signal may have come, or `canceller` is cancelled.
  void WaitForSignalOrCancel(const WaitCanceller& canceller);

  std::vector<QuitSignal> caught_;
  std::intptr_t readEnd_ = -1;
  std::intptr_t writeEnd_ = -1;
};

}  // namespace umbra::os
