#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "base/tcp_socket.h"
#include "base/tcp_socket_system.h"

// The Winsock calls under TcpSocket. Winsock reports the Windows socket
// error numbers natively. A wait is WSAEventSelect on the socket plus
// WaitForMultipleObjects over its event and the canceller's.

namespace umbra::os {
namespace {

using socket_system::SocketHandle;

SOCKET AsSocket(SocketHandle socket) { return static_cast<SOCKET>(socket); }

class Event {
 public:
  Event() : handle_(WSACreateEvent()) {
    if (handle_ == WSA_INVALID_EVENT) throw SocketError(WSAGetLastError());
  }
  ~Event() { WSACloseEvent(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  WSAEVENT Get() const { return handle_; }

 private:
  WSAEVENT handle_;
};

// How long one wait of the system may last: a readiness that came between
// a call that would block and the wait is seen at the latest this late.
constexpr DWORD kLongestSingleWait = 200;

// Waits on `event` until it is set. False when the deadline passes first;
// SocketWaitCancelled as soon as `canceller` is cancelled. True may also
// mean "look again".
bool WaitForEvent(HANDLE event, const Deadline& deadline, const WaitCanceller* canceller, DWORD longest) {
  HANDLE handles[2] = {event, canceller != nullptr ? reinterpret_cast<HANDLE>(canceller->SystemHandle()) : nullptr};
  const DWORD count = canceller != nullptr ? 2 : 1;
  const int left = deadline.MillisecondsLeft();
  const DWORD timeout = left < 0 ? longest : static_cast<DWORD>(left) < longest ? static_cast<DWORD>(left) : longest;
  const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, timeout);
  if (canceller != nullptr && canceller->Cancelled()) throw SocketWaitCancelled();
  if (woken == WAIT_FAILED) throw SocketError(static_cast<int>(GetLastError()));
  if (woken == WAIT_TIMEOUT) return !deadline.Passed();
  return true;
}

static_assert(sizeof(sockaddr_storage) <= sizeof socket_system::Address::bytes);

const sockaddr* SocketAddressOf(const socket_system::Address& address) {
  return reinterpret_cast<const sockaddr*>(address.bytes);
}

}  // namespace

namespace socket_system {

// Winsock is started once for the process and left to the system at exit.
void StartSockets() {
  static const int started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (started != 0) throw SocketError(started);
}

int LookUpAddresses(const std::string& host, std::optional<std::uint16_t> port, std::vector<Address>& found) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = port ? AI_NUMERICHOST | AI_NUMERICSERV : 0;
  const std::string service = port ? std::to_string(*port) : std::string();
  addrinfo* head = nullptr;
  const int resolved = getaddrinfo(host.c_str(), port ? service.c_str() : nullptr, &hints, &head);
  // Whether the name is unknown or no name server answered, the user's
  // situation is the same: the host name could not be resolved.
  if (resolved == WSAHOST_NOT_FOUND || resolved == WSATRY_AGAIN || resolved == WSANO_RECOVERY ||
      resolved == WSANO_DATA || resolved == WSATYPE_NOT_FOUND) {
    return kWsaHostNotFound;
  }
  if (resolved != 0) return resolved;
  KeepAddresses(head, found);
  freeaddrinfo(head);
  return 0;
}

std::optional<std::string> NumericText(const Address& address) {
  char text[NI_MAXHOST];
  if (getnameinfo(SocketAddressOf(address), static_cast<socklen_t>(address.length), text, sizeof text, nullptr, 0,
                  NI_NUMERICHOST) != 0) {
    return std::nullopt;
  }
  return std::string(text);
}

SocketHandle Connect(const Address& address, const Deadline& deadline, const WaitCanceller* canceller, int& error) {
  const SOCKET socket = WSASocketW(address.family, address.type, address.protocol, nullptr, 0,
                                   WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) {
    error = WSAGetLastError();
    return kNoSocket;
  }
  int failure = 0;
  try {
    // Chosen before the connect, so that its outcome cannot come unseen.
    // The event also makes the socket non-blocking, as it stays.
    const Event event;
    if (WSAEventSelect(socket, event.Get(), FD_CONNECT) != 0) {
      failure = WSAGetLastError();
    } else if (connect(socket, SocketAddressOf(address), static_cast<int>(address.length)) != 0) {
      failure = WSAGetLastError();
      if (failure == WSAEWOULDBLOCK) {
        failure = kWsaTimedOut;
        while (WaitForEvent(event.Get(), deadline, canceller, INFINITE)) {
          WSANETWORKEVENTS happened{};
          if (WSAEnumNetworkEvents(socket, event.Get(), &happened) != 0) {
            failure = WSAGetLastError();
            break;
          }
          if ((happened.lNetworkEvents & FD_CONNECT) != 0) {
            failure = happened.iErrorCode[FD_CONNECT_BIT];
            break;
          }
        }
      }
    }
    WSAEventSelect(socket, nullptr, 0);
  } catch (...) {
    closesocket(socket);
    throw;
  }
  if (failure != 0) {
    closesocket(socket);
    error = failure;
    return kNoSocket;
  }
  return static_cast<SocketHandle>(socket);
}

void CloseSocket(SocketHandle socket) noexcept { closesocket(AsSocket(socket)); }

bool WaitForSocket(SocketHandle socket, Readiness readiness, const Deadline& deadline,
                   const WaitCanceller* canceller) {
  const long events = (readiness == Readiness::Readable ? FD_READ : FD_WRITE) | FD_CLOSE;
  const Event event;
  if (WSAEventSelect(AsSocket(socket), event.Get(), events) != 0) throw SocketError(WSAGetLastError());
  bool ready = false;
  try {
    ready = WaitForEvent(event.Get(), deadline, canceller, kLongestSingleWait);
  } catch (...) {
    WSAEventSelect(AsSocket(socket), nullptr, 0);
    throw;
  }
  WSAEventSelect(AsSocket(socket), nullptr, 0);  // the socket stays non-blocking
  return ready;
}

bool WaitForSignal(const WaitCanceller& signal, const Deadline& deadline, const WaitCanceller* canceller) {
  for (;;) {
    if (!WaitForEvent(reinterpret_cast<HANDLE>(signal.SystemHandle()), deadline, canceller, INFINITE)) return false;
    if (signal.Cancelled()) return true;
  }
}

bool ReadableNow(SocketHandle socket) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(AsSocket(socket), &readable);
  timeval now{0, 0};
  return select(0, &readable, nullptr, nullptr, &now) != 0;
}

std::optional<std::size_t> SendNow(SocketHandle socket, std::span<const std::string_view> pieces) {
  // A buffer's length is 32 bits: a longer piece takes several. As many
  // buffers as one call takes; the caller comes back for the rest.
  WSABUF buffers[1024];
  DWORD count = 0;
  for (std::string_view piece : pieces) {
    while (!piece.empty() && count < std::size(buffers)) {
      const std::size_t length = std::min<std::size_t>(piece.size(), INT_MAX);
      buffers[count++] = WSABUF{static_cast<ULONG>(length), const_cast<char*>(piece.data())};
      piece.remove_prefix(length);
    }
    if (count == std::size(buffers)) break;
  }
  DWORD sent = 0;
  if (WSASend(AsSocket(socket), buffers, count, &sent, 0, nullptr, nullptr) == 0) return sent;
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return std::nullopt;
  throw SocketError(error);
}

std::optional<std::size_t> ReceiveNow(SocketHandle socket, char* buffer, std::size_t capacity) {
  const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
  const int received = recv(AsSocket(socket), buffer, room, 0);
  if (received >= 0) return static_cast<std::size_t>(received);
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return std::nullopt;
  throw SocketError(error);
}

// The C runtime's error numbers have no socket counterpart on Windows; they
// go up as they are.
int SocketErrorFromErrno(int errnoValue) { return errnoValue; }

}  // namespace socket_system
}  // namespace umbra::os
