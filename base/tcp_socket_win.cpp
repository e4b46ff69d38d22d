#include "base/tcp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// Winsock reports the Windows socket error numbers natively. A wait is
// WSAEventSelect on the socket plus WaitForMultipleObjects over its event
// and the canceller's. The socket is kept in TcpSocket's int: Windows gives
// socket handles 32 significant bits, so that 32-bit and 64-bit processes
// can share them.

namespace umbra::os {
namespace {

SOCKET AsSocket(int value) { return static_cast<SOCKET>(static_cast<unsigned int>(value)); }

// Winsock is started once for the process and left to the system at exit.
void StartWinsock() {
  static const int started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (started != 0) throw SocketError(started);
}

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

// Waits until `socket` may be ready for `events` (FD_READ, FD_WRITE...).
bool WaitForSocket(SOCKET socket, long events, const Deadline& deadline, const WaitCanceller* canceller) {
  const Event event;
  if (WSAEventSelect(socket, event.Get(), events | FD_CLOSE) != 0) throw SocketError(WSAGetLastError());
  bool ready = false;
  try {
    ready = WaitForEvent(event.Get(), deadline, canceller, kLongestSingleWait);
  } catch (...) {
    WSAEventSelect(socket, nullptr, 0);
    throw;
  }
  WSAEventSelect(socket, nullptr, 0);  // the socket stays non-blocking
  return ready;
}

struct AddressList {
  addrinfo* head = nullptr;

  AddressList() = default;
  AddressList(AddressList&& other) noexcept : head(std::exchange(other.head, nullptr)) {}
  AddressList& operator=(AddressList&&) = delete;
  ~AddressList() {
    if (head != nullptr) freeaddrinfo(head);
  }
};

// The address list of a numeric host text; empty when the text is a name.
AddressList NumericAddresses(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  AddressList addresses;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses.head) != 0) addresses.head = nullptr;
  return addresses;
}

// One lookup under way, shared by the thread that runs it and the caller
// that waits for it; whoever leaves last frees it, so a caller that stops
// waiting leaves the lookup to end on its own.
struct PendingLookup {
  std::mutex mutex;
  std::vector<std::string> addresses;
  int failure = 0;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~PendingLookup() {
    if (done != nullptr) CloseHandle(done);
  }
};

void RunLookup(const std::shared_ptr<PendingLookup>& lookup, const HostResolver& resolver, const std::string& host) {
  std::vector<std::string> addresses;
  int failure = 0;
  try {
    addresses = resolver(host);
    if (addresses.empty()) failure = kWsaHostNotFound;
  } catch (const SocketError& e) {
    failure = e.Code();
  } catch (...) {
    failure = kWsaHostNotFound;
  }
  {
    const std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->addresses = std::move(addresses);
    lookup->failure = failure;
  }
  SetEvent(lookup->done);
}

// Runs the resolver on a thread of its own and waits for it no longer than
// the deadline: a name server that never answers must not hold the caller.
std::vector<std::string> ResolveWithin(const HostResolver& resolver, const std::string& host, const Deadline& deadline,
                                       const WaitCanceller* canceller) {
  auto lookup = std::make_shared<PendingLookup>();
  if (lookup->done == nullptr) throw SocketError(static_cast<int>(GetLastError()));
  try {
    std::thread(RunLookup, lookup, resolver, host).detach();
  } catch (const std::system_error& e) {
    throw SocketError(e.code().value());
  }
  for (;;) {
    if (!WaitForEvent(lookup->done, deadline, canceller, INFINITE)) throw SocketError(kWsaTimedOut);
    if (WaitForSingleObject(lookup->done, 0) == WAIT_OBJECT_0) break;
  }
  const std::lock_guard<std::mutex> lock(lookup->mutex);
  if (lookup->failure != 0) throw SocketError(lookup->failure);
  return std::move(lookup->addresses);
}

// Connects one socket to one address; returns the socket, or INVALID_SOCKET
// with the Windows error number in `wsaCode`.
SOCKET ConnectOne(const addrinfo& address, const Deadline& deadline, const WaitCanceller* canceller, int& wsaCode) {
  const SOCKET socket = WSASocketW(address.ai_family, address.ai_socktype, address.ai_protocol, nullptr, 0,
                                   WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) {
    wsaCode = WSAGetLastError();
    return INVALID_SOCKET;
  }
  int error = 0;
  try {
    // Chosen before the connect, so that its outcome cannot come unseen.
    const Event event;
    if (WSAEventSelect(socket, event.Get(), FD_CONNECT) != 0) {
      error = WSAGetLastError();
    } else if (connect(socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
      error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) {
        error = kWsaTimedOut;
        while (WaitForEvent(event.Get(), deadline, canceller, INFINITE)) {
          WSANETWORKEVENTS happened{};
          if (WSAEnumNetworkEvents(socket, event.Get(), &happened) != 0) {
            error = WSAGetLastError();
            break;
          }
          if ((happened.lNetworkEvents & FD_CONNECT) != 0) {
            error = happened.iErrorCode[FD_CONNECT_BIT];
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
  if (error != 0) {
    closesocket(socket);
    wsaCode = error;
    return INVALID_SOCKET;
  }
  return socket;
}

}  // namespace

SocketError::SocketError(int wsaCode)
    : std::runtime_error("socket error " + std::to_string(wsaCode)), code_(wsaCode) {}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Close() {
  if (fd_ >= 0) closesocket(AsSocket(fd_));
  fd_ = -1;
}

void TcpSocket::Open(const std::string& host, std::uint16_t port, const Deadline& deadline,
                     const HostResolver& resolver) {
  Close();
  StartWinsock();
  if (canceller_ != nullptr && canceller_->Cancelled()) throw SocketWaitCancelled();
  std::vector<AddressList> candidates;
  candidates.push_back(NumericAddresses(host, port));
  if (candidates.front().head == nullptr) {
    candidates.clear();
    for (const std::string& numeric : ResolveWithin(resolver, host, deadline, canceller_)) {
      candidates.push_back(NumericAddresses(numeric, port));
    }
  }

  int wsaCode = kWsaHostNotFound;
  for (const AddressList& list : candidates) {
    for (const addrinfo* address = list.head; address != nullptr; address = address->ai_next) {
      const SOCKET socket = ConnectOne(*address, deadline, canceller_, wsaCode);
      if (socket != INVALID_SOCKET) {
        fd_ = static_cast<int>(socket);
        return;
      }
      if (wsaCode == kWsaTimedOut) throw SocketError(wsaCode);  // the time is spent for every address
    }
  }
  throw SocketError(wsaCode);
}

bool TcpSocket::PeerClosedOrSpoke() const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(AsSocket(fd_), &readable);
  timeval now{0, 0};
  return select(0, &readable, nullptr, nullptr, &now) != 0;
}

void TcpSocket::SendAll(std::string_view bytes, const Deadline& deadline) {
  SendAll(std::span<const std::string_view>(&bytes, 1), deadline);
}

void TcpSocket::SendAll(std::span<const std::string_view> pieces, const Deadline& deadline) {
  // A buffer's length is 32 bits: a longer piece takes several.
  constexpr std::size_t kLongest = INT_MAX;
  std::vector<WSABUF> left;
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      const std::size_t length = std::min(piece.size(), kLongest);
      left.push_back(WSABUF{static_cast<ULONG>(length), const_cast<char*>(piece.data())});
      piece.remove_prefix(length);
    }
  }
  std::size_t first = 0;  // the first buffer not sent whole
  while (first < left.size()) {
    DWORD sent = 0;
    const auto count = static_cast<DWORD>(std::min<std::size_t>(left.size() - first, 1024));
    if (WSASend(AsSocket(fd_), left.data() + first, count, &sent, 0, nullptr, nullptr) == 0) {
      if (sent == 0) throw SocketError(kWsaConnectionReset);
      std::size_t taken = sent;
      while (taken > 0 && taken >= left[first].len) taken -= left[first++].len;
      if (taken > 0) {
        left[first].buf += taken;
        left[first].len -= static_cast<ULONG>(taken);
      }
      continue;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
      if (!WaitForSocket(AsSocket(fd_), FD_WRITE, deadline, canceller_)) throw SocketWaitTimedOut();
      continue;
    }
    throw SocketError(error);
  }
}

std::size_t TcpSocket::Receive(char* buffer, std::size_t capacity, const Deadline& deadline) {
  const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
  for (;;) {
    const int received = recv(AsSocket(fd_), buffer, room, 0);
    if (received >= 0) return static_cast<std::size_t>(received);
    const int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) throw SocketError(error);
    if (!WaitForSocket(AsSocket(fd_), FD_READ, deadline, canceller_)) throw SocketWaitTimedOut();
  }
}

std::vector<std::string> ResolveWithSystem(const std::string& host) {
  StartWinsock();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  AddressList addresses;
  const int resolved = getaddrinfo(host.c_str(), nullptr, &hints, &addresses.head);
  if (resolved != 0) {
    // Whether the name is unknown or no name server answered, the user's
    // situation is the same: the host name could not be resolved.
    if (resolved == WSAHOST_NOT_FOUND || resolved == WSATRY_AGAIN || resolved == WSANO_RECOVERY ||
        resolved == WSANO_DATA || resolved == WSATYPE_NOT_FOUND) {
      throw SocketError(kWsaHostNotFound);
    }
    throw SocketError(resolved);
  }
  std::vector<std::string> numeric;
  for (const addrinfo* address = addresses.head; address != nullptr; address = address->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(address->ai_addr, static_cast<socklen_t>(address->ai_addrlen), text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) == 0) {
      numeric.emplace_back(text);
    }
  }
  return numeric;
}

}  // namespace umbra::os
