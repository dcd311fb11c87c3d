/*
 * Makes one blocking connect, sends nothing and reports only whether it succeeded.
 */
#include "platform/loopback_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool ProbeLocalPort(std::uint16_t port, const std::string& host) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // inet_pton reads numeric addresses only, so "localhost" gives false without a name lookup.
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;

  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return false;
  const bool accepted =
      connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socket_fd);
  return accepted;
}
