#include "tests/support/loopback_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace umbra::test {

namespace {

[[noreturn]] void FailSetup(const char* what) {
  throw std::runtime_error(std::string("loopback socket: ") + what + " failed: Windows socket error " +
                           std::to_string(WSAGetLastError()));
}

// Winsock is started once for the test process.
void StartWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) FailSetup("WSAStartup");
}

SOCKET AsSocket(SocketHandle socket) { return static_cast<SOCKET>(socket); }

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

SocketHandle BindLoopback(int backlog, std::uint16_t& port) {
  StartWinsock();
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) FailSetup("socket");
  // Windows lets SO_REUSEADDR take a port another socket holds: the port is
  // kept for this one instead.
  const BOOL on = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in address = Loopback(0);
  int length = sizeof address;
  if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (backlog >= 0 && listen(socket, backlog) != 0) ||
      getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const int error = WSAGetLastError();
    closesocket(socket);
    WSASetLastError(error);
    FailSetup("bind or listen");
  }
  port = ntohs(address.sin_port);
  return static_cast<SocketHandle>(socket);
}

SocketHandle StartConnect(std::uint16_t port) {
  StartWinsock();
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) FailSetup("socket");
  u_long nonBlocking = 1;
  ioctlsocket(socket, FIONBIO, &nonBlocking);
  const sockaddr_in address = Loopback(port);
  connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return static_cast<SocketHandle>(socket);
}

bool SendAllBytes(SocketHandle socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const int chunk = bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
    const int sent = send(AsSocket(socket), bytes.data(), chunk, 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t capacity) {
  const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
  return recv(AsSocket(socket), buffer, room, 0);
}

void ShutDownBoth(SocketHandle socket) { shutdown(AsSocket(socket), SD_BOTH); }

void CloseSocket(SocketHandle socket, bool reset) {
  if (reset) {
    const linger abort{1, 0};
    setsockopt(AsSocket(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
  }
  closesocket(AsSocket(socket));
}

// The wake-up is a manual-reset event waited for beside the listener's.
Accepter::Accepter(SocketHandle listener) : listener_(listener) {
  wakeRead_ = reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (wakeRead_ == 0) FailSetup("CreateEvent");
  wakeWrite_ = wakeRead_;
}

Accepter::~Accepter() { CloseHandle(reinterpret_cast<HANDLE>(wakeRead_)); }

SocketHandle Accepter::Next() {
  const HANDLE wake = reinterpret_cast<HANDLE>(wakeRead_);
  const WSAEVENT ready = WSACreateEvent();
  SocketHandle accepted = kNoSocket;
  // The event selection makes the listener non-blocking, and the accepted
  // socket inherits it: that one is made blocking again, as the serving
  // threads expect.
  while (WSAEventSelect(AsSocket(listener_), ready, FD_ACCEPT) == 0) {
    HANDLE waits[2] = {wake, ready};
    const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0 + 1) break;
    WSAResetEvent(ready);
    const SOCKET socket = accept(AsSocket(listener_), nullptr, nullptr);
    if (socket == INVALID_SOCKET) continue;
    WSAEventSelect(socket, nullptr, 0);
    u_long blocking = 0;
    ioctlsocket(socket, FIONBIO, &blocking);
    accepted = static_cast<SocketHandle>(socket);
    break;
  }
  WSAEventSelect(AsSocket(listener_), nullptr, 0);
  WSACloseEvent(ready);
  return accepted;
}

void Accepter::Wake() { SetEvent(reinterpret_cast<HANDLE>(wakeWrite_)); }

}  // namespace umbra::test
