#pragma once
// The few socket calls the test servers make, on loopback only, the same on
// POSIX (loopback_socket_posix.cpp) and Windows (loopback_socket_win.cpp).
// Failures to set up throw std::runtime_error.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace umbra::test {

// A socket descriptor or Windows SOCKET.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// A TCP socket bound to 127.0.0.1 at a port the system picks, put in
// `port`; listening, with room for `backlog` waiting connections, unless
// `backlog` is negative.
SocketHandle BindLoopback(int backlog, std::uint16_t& port);

// Starts a connection to 127.0.0.1:`port` and leaves it to go on (or not)
// without waiting for it.
SocketHandle StartConnect(std::uint16_t port);

// Sends every byte; false when the connection fails first.
bool SendAllBytes(SocketHandle socket, std::string_view bytes);

// Bytes received, 0 when the peer has closed, negative on failure.
long ReceiveSome(SocketHandle socket, char* buffer, std::size_t capacity);

// Ends both directions; a call blocked on the socket returns.
void ShutDownBoth(SocketHandle socket);

// Closes the socket; `reset` aborts the connection (RST) instead of an
// orderly close.
void CloseSocket(SocketHandle socket, bool reset = false);

// A listening socket's accepts, which another thread can end.
class Accepter {
 public:
  explicit Accepter(SocketHandle listener);
  ~Accepter();
  Accepter(const Accepter&) = delete;
  Accepter& operator=(const Accepter&) = delete;

  // The next connection, blocking; kNoSocket once Wake() has been called.
  SocketHandle Next();
  // Ends the Next() under way and every later one.
  void Wake();

 private:
  SocketHandle listener_;
  std::intptr_t wakeRead_ = -1;   // POSIX: a pipe; Windows: an event
  std::intptr_t wakeWrite_ = -1;
};

}  // namespace umbra::test
