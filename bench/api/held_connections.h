// Connections that occupy the server without finishing a request, as a browser's preconnected sockets or
// a slow or hostile client do: some send nothing, some a byte a second. They come from loopback addresses
// other than 127.0.0.1 (all of 127.0.0.0/8 is this machine), a few dozen each, so that the server's
// per-address cap lets them in while the measured clients use 127.0.0.1. A connection the server closes
// at its deadline is opened again, so the count holds for as long as the object lives.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

class THeldConnections {
 public:
  THeldConnections(int port, int idle, int dribbling);
  ~THeldConnections();
  THeldConnections(const THeldConnections&) = delete;
  THeldConnections& operator=(const THeldConnections&) = delete;

 private:
  struct THeld {
    int socket = -1;
    int source = 0;  // the last byte of 127.0.0.x
    bool dribbles = false;
    std::size_t sent = 0;
  };
  void Open(THeld& held);
  void Tend();

  const int port_;
  std::vector<THeld> held_;
  std::atomic<bool> done_{false};
  std::thread tender_;
};
