// Test helpers for ports of this machine: a listening socket held open, and a pair of free ports.
#pragma once

#include <cstdint>

// A TCP socket listening on 127.0.0.1 while the object lives; port 0 takes any free port.
class TListeningSocket {
 public:
  explicit TListeningSocket(std::uint16_t port = 0);
  ~TListeningSocket();
  TListeningSocket(const TListeningSocket&) = delete;
  TListeningSocket& operator=(const TListeningSocket&) = delete;

  bool IsListening() const { return fd_ >= 0; }
  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port p such that p and p + 1 are both free at the time of the call.
std::uint16_t FindFreePortPair();
