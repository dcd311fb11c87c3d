// Every messaging provider and payment gateway host and the vendor service, for the whole test program,
// answered by one small server on 127.0.0.1: ZEVARO_URL_MAP is set before any test starts (the program reads it
// once), mapping each provider's https root to the server under a path naming the provider, so
// "https://api.twilio.com/2010-04-01/..." arrives as "/twilio/2010-04-01/...". Nothing a test sends leaves
// the machine.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/fake_http_server.h"

class TFakeProviders {
 public:
  // The server of this test program; started before the first test.
  static TFakeProviders& Instance();

  // Forgets what arrived so far and answers every request with the reply from now on.
  void Reset(TCannedReply reply = {200, R"({"id":"fake-1"})"});
  void Reset(TFakeHttpServer::THandler handler);
  // What arrived since the last Reset.
  std::vector<TReceivedRequest> Received() const;
  // "http://127.0.0.1:PORT" + path, for settings that hold a whole URL (UltraMsg's instance).
  std::string Url(const std::string& path) const;

 private:
  TFakeProviders();
  TCannedReply Answer(const TReceivedRequest& request);

  mutable std::mutex mutex_;  // guards handler_ and seen_before_
  TFakeHttpServer::THandler handler_;
  std::size_t seen_before_ = 0;
  TFakeHttpServer server_;
};
