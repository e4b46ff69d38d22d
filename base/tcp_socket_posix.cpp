#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/tcp_socket.h"
#include "base/tcp_socket_system.h"

// The POSIX calls under TcpSocket: non-blocking sockets, and poll() over the
// socket and the canceller's eventfd for every wait. Errors come as errno
// values and go up as the Windows socket numbers they stand for.

namespace umbra::os {
namespace {

struct ErrnoToWsa {
  int errnoValue;
  int wsaCode;
};

// Windows numbers its socket errors 10000 plus the BSD errno; Linux numbers
// its errno values differently, so the pairs are spelled out.
constexpr ErrnoToWsa kErrnoToWsa[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},          {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},
    {EALREADY, 10037},     {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},       {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053}, {ECONNRESET, 10054},      {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
    // Writing to a connection the peer has reset: Windows reports the reset.
    {EPIPE, 10054},
};

// Waits until `fd` is ready for `events`. False when the deadline passes
// first; SocketWaitCancelled as soon as `canceller` is cancelled.
bool WaitFor(int fd, short events, const Deadline& deadline, const WaitCanceller* canceller) {
  for (;;) {
    const int cancelFd = canceller != nullptr ? static_cast<int>(canceller->SystemHandle()) : -1;
    pollfd entries[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    const int ready = poll(entries, 2, deadline.MillisecondsLeft());
    if (ready < 0 && errno != EINTR) throw SocketError(WsaCodeFromErrno(errno));
    if (entries[1].revents != 0) throw SocketWaitCancelled();
    if (ready > 0) return true;
    if (ready == 0) return false;
  }
}

int Fd(socket_system::SocketHandle socket) { return static_cast<int>(socket); }

static_assert(sizeof(sockaddr_storage) <= sizeof socket_system::Address::bytes);

const sockaddr* SocketAddressOf(const socket_system::Address& address) {
  return reinterpret_cast<const sockaddr*>(address.bytes);
}

}  // namespace

namespace socket_system {

void StartSockets() {}

int LookUpAddresses(const std::string& host, std::optional<std::uint16_t> port, std::vector<Address>& found) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = port ? AI_NUMERICHOST | AI_NUMERICSERV : 0;
  const std::string service = port ? std::to_string(*port) : std::string();
  addrinfo* head = nullptr;
  const int resolved = getaddrinfo(host.c_str(), port ? service.c_str() : nullptr, &hints, &head);
  if (resolved != 0) return WsaCodeFromResolver(resolved, errno);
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
  const int fd = socket(address.family, address.type | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
  if (fd < 0) {
    error = WsaCodeFromErrno(errno);
    return kNoSocket;
  }
  int failure = 0;
  if (connect(fd, SocketAddressOf(address), static_cast<socklen_t>(address.length)) != 0) {
    failure = errno;
    if (failure == EINPROGRESS) {
      bool ready = false;
      try {
        ready = WaitFor(fd, POLLOUT, deadline, canceller);
      } catch (...) {
        close(fd);
        throw;
      }
      if (!ready) {
        close(fd);
        error = kWsaTimedOut;
        return kNoSocket;
      }
      socklen_t length = sizeof failure;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    }
  }
  if (failure != 0) {
    close(fd);
    error = WsaCodeFromErrno(failure);
    return kNoSocket;
  }
  return fd;
}

void CloseSocket(SocketHandle socket) noexcept { close(Fd(socket)); }

bool WaitForSocket(SocketHandle socket, Readiness readiness, const Deadline& deadline,
                   const WaitCanceller* canceller) {
  return WaitFor(Fd(socket), readiness == Readiness::Readable ? POLLIN : POLLOUT, deadline, canceller);
}

bool WaitForSignal(const WaitCanceller& signal, const Deadline& deadline, const WaitCanceller* canceller) {
  return WaitFor(static_cast<int>(signal.SystemHandle()), POLLIN, deadline, canceller);
}

bool ReadableNow(SocketHandle socket) {
  pollfd entry{Fd(socket), POLLIN, 0};
  return poll(&entry, 1, 0) != 0;
}

std::optional<std::size_t> SendNow(SocketHandle socket, std::span<const std::string_view> pieces) {
  // As many pieces as one call takes; the caller comes back for the rest.
  iovec vectors[IOV_MAX < 1024 ? IOV_MAX : 1024];
  const std::size_t count = std::min(pieces.size(), std::size(vectors));
  for (std::size_t i = 0; i < count; ++i) vectors[i] = iovec{const_cast<char*>(pieces[i].data()), pieces[i].size()};
  msghdr message{};
  message.msg_iov = vectors;
  message.msg_iovlen = count;
  for (;;) {
    const ssize_t sent = sendmsg(Fd(socket), &message, MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<std::size_t>(sent);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
    throw SocketError(WsaCodeFromErrno(errno));
  }
}

std::optional<std::size_t> ReceiveNow(SocketHandle socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t received = recv(Fd(socket), buffer, capacity, 0);
    if (received >= 0) return static_cast<std::size_t>(received);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
    throw SocketError(WsaCodeFromErrno(errno));
  }
}

int SocketErrorFromErrno(int errnoValue) { return WsaCodeFromErrno(errnoValue); }

}  // namespace socket_system

int WsaCodeFromErrno(int errnoValue) {
  for (const ErrnoToWsa& pair : kErrnoToWsa) {
    if (pair.errnoValue == errnoValue) return pair.wsaCode;
  }
  return errnoValue;
}

int WsaCodeFromResolver(int gaiCode, int errnoValue) {
  if (gaiCode == EAI_SYSTEM) return WsaCodeFromErrno(errnoValue);
  // Whether the name is unknown or no name server answered, the user's
  // situation is the same: the host name could not be resolved.
  return kWsaHostNotFound;
}

}  // namespace umbra::os
