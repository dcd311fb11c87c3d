/*
 * Opens listening TCP sockets on the loopback address and finds two neighbouring free ports by
 * holding both open at once. A failed step in the constructor leaves fd_ at -1 without throwing,
 * so check IsListening before using Port.
 */
#include "host/local_sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

TListeningSocket::TListeningSocket(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // getsockname overwrites address, which turns a requested port 0 into the port the system chose.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
  port_ = ntohs(address.sin_port);
}

TListeningSocket::~TListeningSocket() {
  if (fd_ >= 0) close(fd_);
}

std::uint16_t FindFreePortPair() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    TListeningSocket first;
    // 65535 has no successor: adding 1 would wrap to 0 in the cast, and port 0 takes any free
    // port, so the pair would seem found.
    if (!first.IsListening() || first.Port() == 65535) continue;
    TListeningSocket second(static_cast<std::uint16_t>(first.Port() + 1));
    if (second.IsListening()) return first.Port();
  }
  throw std::runtime_error("no two consecutive free ports found");
}
