#include "base/tcp_socket.h"

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "base/tcp_socket_system.h"

// What a TCP connection does, the same on every system; the system's calls
// are in tcp_socket_<system>.cpp (tcp_socket_system.h).

namespace umbra::os {
namespace {

namespace sys = socket_system;

// The addresses of a numeric host text at `port`; none when the text is a
// name.
std::vector<sys::Address> NumericAddresses(const std::string& host, std::uint16_t port) {
  std::vector<sys::Address> found;
  if (sys::LookUpAddresses(host, port, found) != 0) found.clear();
  return found;
}

// One lookup under way, shared by the thread that runs it and the caller
// that waits for it; whoever leaves last frees it, so a caller that stops
// waiting leaves the lookup to end on its own.
struct PendingLookup {
  std::mutex mutex;
  std::vector<std::string> addresses;
  int failure = 0;  // a Windows socket error number
  // Set by the lookup's thread once it has ended: a wait of the socket
  // layer watches it beside the caller's canceller.
  WaitCanceller done;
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
  lookup->done.Cancel();
}

// Runs the resolver on a thread of its own and waits for it no longer than
// the deadline: a name server that never answers must not hold the caller.
std::vector<std::string> ResolveWithin(const HostResolver& resolver, const std::string& host, const Deadline& deadline,
                                       const WaitCanceller* canceller) {
  auto lookup = std::make_shared<PendingLookup>();
  try {
    std::thread(RunLookup, lookup, resolver, host).detach();
  } catch (const std::system_error& e) {
    throw SocketError(sys::SocketErrorFromErrno(e.code().value()));
  }
  if (!sys::WaitForSignal(lookup->done, deadline, canceller)) throw SocketError(kWsaTimedOut);
  const std::lock_guard<std::mutex> lock(lookup->mutex);
  if (lookup->failure != 0) throw SocketError(lookup->failure);
  return std::move(lookup->addresses);
}

}  // namespace

SocketError::SocketError(int wsaCode)
    : std::runtime_error("socket error " + std::to_string(wsaCode)), code_(wsaCode) {}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Close() {
  if (socket_ != sys::kNoSocket) sys::CloseSocket(socket_);
  socket_ = sys::kNoSocket;
}

void TcpSocket::Open(const std::string& host, std::uint16_t port, const Deadline& deadline,
                     const HostResolver& resolver) {
  Close();
  sys::StartSockets();
  if (canceller_ != nullptr && canceller_->Cancelled()) throw SocketWaitCancelled();
  std::vector<sys::Address> candidates = NumericAddresses(host, port);
  if (candidates.empty()) {
    for (const std::string& numeric : ResolveWithin(resolver, host, deadline, canceller_)) {
      const std::vector<sys::Address> addresses = NumericAddresses(numeric, port);
      candidates.insert(candidates.end(), addresses.begin(), addresses.end());
    }
  }

  int wsaCode = kWsaHostNotFound;
  for (const sys::Address& address : candidates) {
    socket_ = sys::Connect(address, deadline, canceller_, wsaCode);
    if (socket_ != sys::kNoSocket) return;
    if (wsaCode == kWsaTimedOut) throw SocketError(wsaCode);  // the time is spent for every address
  }
  throw SocketError(wsaCode);
}

bool TcpSocket::PeerClosedOrSpoke() const { return sys::ReadableNow(socket_); }

void TcpSocket::SendAll(std::string_view bytes, const Deadline& deadline) {
  SendAll(std::span<const std::string_view>(&bytes, 1), deadline);
}

void TcpSocket::SendAll(std::span<const std::string_view> pieces, const Deadline& deadline) {
  std::vector<std::string_view> left;
  left.reserve(pieces.size());
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) left.push_back(piece);
  }
  std::size_t first = 0;  // the first piece not sent whole
  while (first < left.size()) {
    const std::optional<std::size_t> sent = sys::SendNow(socket_, std::span(left).subspan(first));
    if (!sent) {
      if (!sys::WaitForSocket(socket_, sys::Readiness::Writable, deadline, canceller_)) throw SocketWaitTimedOut();
      continue;
    }
    // A connection that takes nothing, and says no more, has gone.
    if (*sent == 0) throw SocketError(kWsaConnectionReset);
    std::size_t taken = *sent;
    while (taken > 0 && taken >= left[first].size()) taken -= left[first++].size();
    if (taken > 0) left[first].remove_prefix(taken);
  }
}

std::size_t TcpSocket::Receive(char* buffer, std::size_t capacity, const Deadline& deadline) {
  for (;;) {
    if (const std::optional<std::size_t> received = sys::ReceiveNow(socket_, buffer, capacity)) return *received;
    if (!sys::WaitForSocket(socket_, sys::Readiness::Readable, deadline, canceller_)) throw SocketWaitTimedOut();
  }
}

std::vector<std::string> ResolveWithSystem(const std::string& host) {
  sys::StartSockets();
  std::vector<sys::Address> addresses;
  if (const int failure = sys::LookUpAddresses(host, std::nullopt, addresses)) throw SocketError(failure);
  std::vector<std::string> numeric;
  for (const sys::Address& address : addresses) {
    if (std::optional<std::string> text = sys::NumericText(address)) numeric.push_back(std::move(*text));
  }
  return numeric;
}

}  // namespace umbra::os
