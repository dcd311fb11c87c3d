/*
 * Opens the requested sockets in the constructor, then hands them to one background thread that
 * looks them over about once a second, reopens the lost ones and sends a byte on the dribbling
 * ones. The list is never resized after that thread starts, and the destructor touches it again
 * only after joining, so it needs no lock.
 */
#include "held_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

constexpr int kPerSource = 25;  // under the server's cap of 32 per address

// A check-in whose bytes never all arrive.
const std::string kDribbled =
    "POST /api/checkin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 22\r\n\r\n"
    "{\"query\":\"GF-0000001\"}";

// Polls without waiting. Incoming data counts as closed too: no request was finished, so bytes
// from the server mean it has given up on this one.
bool ClosedByServer(int socket) {
  pollfd ready{socket, POLLIN | POLLRDHUP, 0};
  return poll(&ready, 1, 0) > 0 && (ready.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLIN)) != 0;
}

}  // namespace

THeldConnections::THeldConnections(int port, int idle, int dribbling) : port_(port) {
  held_.resize(static_cast<std::size_t>(idle + dribbling));
  for (std::size_t i = 0; i < held_.size(); ++i) {
    held_[i].source = 2 + static_cast<int>(i) / kPerSource;
    held_[i].dribbles = static_cast<int>(i) >= idle;
    Open(held_[i]);
  }
  tender_ = std::thread([this] { Tend(); });
}

THeldConnections::~THeldConnections() {
  done_ = true;
  tender_.join();
  for (auto& held : held_) {
    if (held.socket >= 0) close(held.socket);
  }
}

void THeldConnections::Open(THeld& held) {
  if (held.socket >= 0) close(held.socket);
  held.sent = 0;
  held.socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  source.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(held.source));
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  target.sin_port = htons(static_cast<std::uint16_t>(port_));
  if (bind(held.socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
      connect(held.socket, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    close(held.socket);
    // Marks the slot for another try at the tender's next pass.
    held.socket = -1;
  }
}

void THeldConnections::Tend() {
  while (!done_) {
    for (auto& held : held_) {
      if (held.socket < 0 || ClosedByServer(held.socket)) {
        Open(held);
        continue;
      }
      if (!held.dribbles) continue;
      const char byte = kDribbled[held.sent % kDribbled.size()];
      if (send(held.socket, &byte, 1, MSG_NOSIGNAL) == 1) ++held.sent;
    }
    // One second in 50 ms steps, so the destructor's join is not held up for a whole second.
    for (int tick = 0; tick < 20 && !done_; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
