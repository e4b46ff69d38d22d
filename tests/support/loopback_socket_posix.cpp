#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace umbra::test {

namespace {

[[noreturn]] void FailSetup(const char* what) {
  throw std::runtime_error(std::string("loopback socket: ") + what + " failed: " + std::strerror(errno));
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

SocketHandle BindLoopback(int backlog, std::uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) FailSetup("socket");
  const int on = 1;
  if (backlog >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (backlog >= 0 && listen(fd, backlog) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    FailSetup("bind or listen");
  }
  port = ntohs(address.sin_port);
  return fd;
}

SocketHandle StartConnect(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) FailSetup("socket");
  const sockaddr_in address = Loopback(port);
  connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return fd;
}

bool SendAllBytes(SocketHandle socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(static_cast<int>(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = recv(static_cast<int>(socket), buffer, capacity, 0);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

void ShutDownBoth(SocketHandle socket) { shutdown(static_cast<int>(socket), SHUT_RDWR); }

void CloseSocket(SocketHandle socket, bool reset) {
  if (reset) {
    const linger abort{1, 0};
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  close(static_cast<int>(socket));
}

Accepter::Accepter(SocketHandle listener) : listener_(listener) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) FailSetup("pipe2");
  wakeRead_ = ends[0];
  wakeWrite_ = ends[1];
}

Accepter::~Accepter() {
  close(static_cast<int>(wakeRead_));
  close(static_cast<int>(wakeWrite_));
}

SocketHandle Accepter::Next() {
  for (;;) {
    pollfd waits[2] = {{static_cast<int>(listener_), POLLIN, 0}, {static_cast<int>(wakeRead_), POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return kNoSocket;
    }
    if (waits[1].revents != 0) return kNoSocket;
    const int fd = accept4(static_cast<int>(listener_), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return fd;
  }
}

void Accepter::Wake() {
  const char wake = 'x';
  [[maybe_unused]] const ssize_t written = write(static_cast<int>(wakeWrite_), &wake, 1);
}

}  // namespace umbra::test
