/*
 * Runs one shared HTTP server whose answers each test chooses through Reset. The server calls a
 * lambda that looks up the current handler, so the answer can change while the server keeps
 * running. Targets leaves out the requests counted at the last Reset.
 */
#include "fake_vendor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <utility>

namespace {

class TFakeVendorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string map = std::string(kFakeVendorRoot) + "=" + TFakeVendor::Instance().DirectUrl("");
    setenv("ZEVARO_URL_MAP", map.c_str(), 1);
    setenv("ZEVARO_API_BASE", kFakeVendorRoot, 1);
    setenv("NO_PROXY", "*", 1);
  }
};
// Registered by a static initialiser, so SetUp runs before the first test; googletest owns the
// object.
const auto* const kFakeVendorEnvironment = ::testing::AddGlobalTestEnvironment(new TFakeVendorEnvironment);

}  // namespace

TFakeVendor& TFakeVendor::Instance() {
  static TFakeVendor vendor;
  return vendor;
}

TFakeVendor::TFakeVendor()
    : handler_([](const TReceivedRequest&) { return TCannedReply{404, "{}"}; }),
      server_([this](const TReceivedRequest& request) {
        // Copied under the lock and called outside it, so a slow handler does not hold up Reset.
        TFakeHttpServer::THandler handler;
        {
          const std::lock_guard<std::mutex> hold(mutex_);
          handler = handler_;
        }
        return handler(request);
      }) {}

void TFakeVendor::Reset(TFakeHttpServer::THandler handler) {
  const std::lock_guard<std::mutex> hold(mutex_);
  handler_ = std::move(handler);
  seen_before_ = server_.Received().size();
}

std::vector<std::string> TFakeVendor::Targets() const {
  std::size_t skip = 0;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    skip = seen_before_;
  }
  std::vector<std::string> targets;
  const auto received = server_.Received();
  for (std::size_t i = skip; i < received.size(); ++i) targets.push_back(received[i].target);
  return targets;
}
