// The vendor service for the update tests: one small server on 127.0.0.1 for the whole test program, which
// "https://vendor.test" reaches through ZEVARO_URL_MAP (set before the first test, since the program reads
// the map once). Each test says what it answers; nothing leaves the machine.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "support/fake_http_server.h"

inline constexpr const char* kFakeVendorRoot = "https://vendor.test";

class TFakeVendor {
 public:
  static TFakeVendor& Instance();

  // Forgets what arrived so far and answers with the handler from now on.
  void Reset(TFakeHttpServer::THandler handler);
  // The targets ("/path?query") that arrived since the last Reset.
  std::vector<std::string> Targets() const;
  // "http://127.0.0.1:PORT" + path: an address the map does not cover.
  std::string DirectUrl(const std::string& path) const { return server_.Url(path); }

 private:
  TFakeVendor();

  mutable std::mutex mutex_;  // guards handler_ and seen_before_
  TFakeHttpServer::THandler handler_;
  std::size_t seen_before_ = 0;
  TFakeHttpServer server_;
};
