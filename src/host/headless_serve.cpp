#include "host/headless_serve.h"

#include <chrono>
#include <iostream>
#include <thread>

void ServeHeadless(const std::string& url) {
  // Flushed at once: scripts and the tests read this line through a pipe to learn the address.
  std::cout << "[ZevaroCode] Local engine listening at " << url << std::endl;
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}
