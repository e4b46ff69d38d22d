#include "base/wait_canceller.h"

#include <winsock2.h>
#include <windows.h>

#include "base/tcp_socket.h"

namespace umbra::os {

namespace {

HANDLE EventOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// A manual-reset event: set, it wakes every wait that watches it, however
// many, until it is reset.
WaitCanceller::WaitCanceller() : handle_(reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {
  if (handle_ == 0) throw SocketError(static_cast<int>(GetLastError()));
}

WaitCanceller::~WaitCanceller() { CloseHandle(EventOf(handle_)); }

void WaitCanceller::Cancel() noexcept { SetEvent(EventOf(handle_)); }

void WaitCanceller::Clear() noexcept { ResetEvent(EventOf(handle_)); }

bool WaitCanceller::Cancelled() const noexcept { return WaitForSingleObject(EventOf(handle_), 0) == WAIT_OBJECT_0; }

}  // namespace umbra::os
