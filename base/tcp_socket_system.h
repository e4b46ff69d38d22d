#pragma once
// The system's socket calls under TcpSocket, one file per system
// (tcp_socket_posix.cpp, tcp_socket_win.cpp). TcpSocket's own rules (the
// whole connect within one deadline, the lookup on a thread, sends that go
// on from the middle of a piece, which failures mean what) are written once,
// in tcp_socket.cpp, over these. Every failure is a Windows socket error
// number, as a SocketError or a returned number; a wait that is cancelled
// throws SocketWaitCancelled. Only TcpSocket's files include this.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/deadline.h"
#include "base/wait_canceller.h"

namespace umbra::os::socket_system {

// A socket as the system names it: a descriptor on POSIX, a SOCKET on
// Windows, whose INVALID_SOCKET is kNoSocket too.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// One address a host stands for, as the system's resolver gave it, kept
// without the system's headers.
struct Address {
  int family = 0;
  int type = 0;
  int protocol = 0;
  std::size_t length = 0;                 // of the system's socket address in `bytes`
  alignas(8) unsigned char bytes[128]{};  // room for the largest (sockaddr_storage)
};

// The entries of the list getaddrinfo() gives, appended to `found`: the
// same on every system, whose headers only the caller includes.
template <typename AddressInfo>
void KeepAddresses(const AddressInfo* head, std::vector<Address>& found) {
  for (const AddressInfo* entry = head; entry != nullptr; entry = entry->ai_next) {
    Address& kept = found.emplace_back();
    kept.family = entry->ai_family;
    kept.type = entry->ai_socktype;
    kept.protocol = entry->ai_protocol;
    kept.length = entry->ai_addrlen;
    std::memcpy(kept.bytes, entry->ai_addr, kept.length);
  }
}

// Makes the system's sockets ready for use: once for the process, on the
// first call. Throws SocketError.
void StartSockets();

// getaddrinfo() for a stream socket. With a port: the addresses of a
// numeric host text ("127.0.0.1", "::1") at that port, a name refused.
// Without: the system resolver's addresses for a host name, port left open.
// Returns 0 or the error, mapped so that every way of not finding a name
// (unknown, no name server answered) is 11001.
int LookUpAddresses(const std::string& host, std::optional<std::uint16_t> port, std::vector<Address>& found);

// The numeric text of an address ("127.0.0.1", "::1"); nothing when the
// system cannot write it.
std::optional<std::string> NumericText(const Address& address);

// A new non-blocking socket connected to `address`, the connect's outcome
// awaited until `deadline`: the socket, or kNoSocket with the error in
// `error`, 10060 when the deadline passed first. A wait that is cancelled
// throws SocketWaitCancelled, the socket closed.
SocketHandle Connect(const Address& address, const Deadline& deadline, const WaitCanceller* canceller, int& error);

void CloseSocket(SocketHandle socket) noexcept;

enum class Readiness { Readable, Writable };

// Waits until `socket` may be ready for `readiness`, or the peer closed.
// False once the deadline has passed; true may also mean "try again".
bool WaitForSocket(SocketHandle socket, Readiness readiness, const Deadline& deadline,
                   const WaitCanceller* canceller);

// Waits until `signal` is set (by its Cancel(), from another thread): the
// system object a socket wait can watch beside its canceller. False once
// the deadline has passed.
bool WaitForSignal(const WaitCanceller& signal, const Deadline& deadline, const WaitCanceller* canceller);

// Whether a read would not wait: bytes, a close or a reset have come.
bool ReadableNow(SocketHandle socket);

// Hands the system as much of the pieces' bytes, in order, as it takes
// without waiting: how many it took; nothing when it would have to wait
// for all of them. Throws SocketError.
std::optional<std::size_t> SendNow(SocketHandle socket, std::span<const std::string_view> pieces);

// Reads the bytes that are there, up to `capacity`: how many, 0 when the
// peer has closed; nothing when none have come yet. Throws SocketError.
std::optional<std::size_t> ReceiveNow(SocketHandle socket, char* buffer, std::size_t capacity);

// The socket error number for an error number of the C runtime (a thread
// that could not start).
int SocketErrorFromErrno(int errnoValue);

}  // namespace umbra::os::socket_system
