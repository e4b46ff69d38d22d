#pragma once
// Ends blocking socket waits early on request from elsewhere: another thread,
// or a signal handler. Once cancelled, every wait that watches it returns at
// once, until the cancellation is cleared.

#include <cstdint>

namespace umbra::os {

class WaitCanceller {
 public:
  // Throws SocketError when the system cannot provide the means to wake a wait.
  WaitCanceller();
  ~WaitCanceller();
  WaitCanceller(const WaitCanceller&) = delete;
  WaitCanceller& operator=(const WaitCanceller&) = delete;

  // Safe from any thread and from a signal handler.
  void Cancel() noexcept;
  void Clear() noexcept;
  bool Cancelled() const noexcept;

  // What a wait of the system watches beside its socket, signalled while
  // cancelled: an eventfd on POSIX, an event's handle on Windows. Only the
  // socket code of the same system (base/tcp_socket_*) reads it.
  std::intptr_t SystemHandle() const { return handle_; }

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace umbra::os
