// The floor for umbrascope-watch --once as a whole process: the least a
// program can do with the same input, read Config.ini's bytes in one go and
// try the endpoint's port, nothing else. Run in the working folder:
//   bare_once PORT
// Exits 0 when the port answered, 1 when it did not.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<char> bytes(1 << 20);
  const int file = open("Config.ini", O_RDONLY);
  if (file >= 0) {
    std::size_t used = 0;
    for (;;) {
      if (used == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t n = read(file, bytes.data() + used, bytes.size() - used);
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
    }
    close(file);
  }
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered ? 0 : 1;
}
