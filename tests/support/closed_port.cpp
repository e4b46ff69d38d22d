#include "tests/support/closed_port.h"

#include "tests/support/loopback_socket.h"

namespace umbra::test {

ClosedPort::ClosedPort() : socket_(BindLoopback(-1, port_)) {}

ClosedPort::~ClosedPort() { CloseSocket(socket_); }

std::string ClosedPort::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace umbra::test
