// Sending a request made of pieces: the peer must read the pieces' bytes in
// order, whole, however the system takes them in parts.

#include "net/tcp_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/loopback_socket.h"
#include "tests/support/same_bytes.h"

namespace umbra::net {
namespace {

// Everything the peer of one accepted connection reads until it is closed.
// It starts reading late and reads a little at a time, so that a long send
// fills the socket buffers and the sender must wait and go on from the
// middle of a piece.
class SlowReader {
 public:
  SlowReader() : listener_(test::BindLoopback(1, port_)), thread_([this] { Read(); }) {}
  ~SlowReader() {
    if (thread_.joinable()) thread_.join();
    test::CloseSocket(listener_);
  }
  std::uint16_t Port() const { return port_; }
  std::string Received() {
    thread_.join();
    return received_;
  }

 private:
  void Read() {
    test::Accepter accepter(listener_);
    const test::SocketHandle connection = accepter.Next();
    // Slow to start reading, so that the writer finds loopback's buffers
    // full and goes on as room is made. The pause is the case itself, not
    // a wait for something: a writer done sooner than this passes as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[4096];
    for (;;) {
      const long n = test::ReceiveSome(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      received_.append(buffer, static_cast<std::size_t>(n));
    }
    test::CloseSocket(connection);
  }

  std::uint16_t port_ = 0;
  test::SocketHandle listener_;
  std::string received_;
  std::thread thread_;
};

TEST(TcpConnectionPieces, ThePeerReadsThemInOrderAsOneText) {
  // Larger than what loopback's buffers hold at once, and not a multiple of
  // any block size.
  std::string longPiece(24 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < longPiece.size(); ++i) longPiece[i] = static_cast<char>('0' + i % 43);
  const std::vector<std::string_view> pieces{"GET ", "", longPiece, "", "x", " HTTP/1.1\r\n\r\n"};
  std::string expected;
  for (const std::string_view piece : pieces) expected += piece;

  SlowReader reader;
  TcpConnection connection;
  connection.Open("127.0.0.1", reader.Port(), Deadline(std::chrono::seconds(10)), os::ResolveWithSystem);
  connection.SendAll(pieces, Deadline(std::chrono::seconds(30)));
  connection.Close();
  const std::string received = reader.Received();
  EXPECT_PRED_FORMAT2(test::SameBytes, expected, received);
}

}  // namespace
}  // namespace umbra::net
