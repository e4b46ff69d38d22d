#include "base/quit_signals.h"

#include <algorithm>

// What catching the quit signals means on every system; the system's calls
// are in quit_signals_<system>.cpp.

namespace umbra::os {

QuitSignals::QuitSignals(std::initializer_list<QuitSignal> caught) {
  // Each once: on POSIX a second sigaction for the same signal would save
  // the first one's handler as the handling to put back.
  for (const QuitSignal signal : caught) {
    if (std::find(caught_.begin(), caught_.end(), signal) == caught_.end()) caught_.push_back(signal);
  }
  StartCatching();
}

std::optional<QuitSignal> QuitSignals::Wait(const WaitCanceller& canceller) {
  for (;;) {
    // A signal that has come wins over the cancel.
    if (const std::optional<QuitSignal> signal = Take()) return signal;
    if (canceller.Cancelled()) return std::nullopt;
    WaitForSignalOrCancel(canceller);
  }
}

}  // namespace umbra::os
