#include "fake_providers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "suite/services/provider_hosts.h"

namespace {

struct TMappedHost {
  const char* root;
  const char* path;
};
constexpr TMappedHost kMappedHosts[] = {
    {provider_hosts::kMspace, "/mspace"},
    {provider_hosts::kAfricasTalking, "/africastalking"},
    {provider_hosts::kAfricasTalkingSandbox, "/africastalking-sandbox"},
    {provider_hosts::kTwilio, "/twilio"},
    {provider_hosts::kVonage, "/vonage"},
    {provider_hosts::kClickSend, "/clicksend"},
    {provider_hosts::kResend, "/resend"},
    {provider_hosts::kSendGrid, "/sendgrid"},
    {provider_hosts::kBrevo, "/brevo"},
    {provider_hosts::kMailgun, "/mailgun"},
    {provider_hosts::kPostmark, "/postmark"},
    {provider_hosts::kMetaGraph, "/meta"},
    {provider_hosts::kPaystack, "/paystack"},
    {provider_hosts::kPayPalLive, "/paypal"},
    {provider_hosts::kPayPalSandbox, "/paypal-sandbox"},
    // The vendor service, for tests that leave ZEVARO_API_BASE unset (error reports through the gate).
    {provider_hosts::kVendorService, "/vendor"},
};

// Before the first test, while no thread of the tests reads the environment yet.
class TFakeProvidersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    TFakeProviders& providers = TFakeProviders::Instance();
    std::string map;
    for (const TMappedHost& host : kMappedHosts) {
      if (!map.empty()) map += ",";
      map += std::string(host.root) + "=" + providers.Url(host.path);
    }
    setenv("ZEVARO_URL_MAP", map.c_str(), 1);
    // The vendor's default root is mapped above; the closed address every test program starts with would
    // hide it.
    unsetenv("ZEVARO_API_BASE");
    // A proxy set where the tests run must not carry their loopback requests elsewhere.
    setenv("NO_PROXY", "*", 1);
    unsetenv("ZEVARO_MSPACE_URL");
  }
};
const auto* const kFakeProvidersEnvironment = ::testing::AddGlobalTestEnvironment(new TFakeProvidersEnvironment);

}  // namespace

TFakeProviders& TFakeProviders::Instance() {
  static TFakeProviders providers;
  return providers;
}

TFakeProviders::TFakeProviders()
    : handler_([](const TReceivedRequest&) { return TCannedReply{200, "{}"}; }),
      server_([this](const TReceivedRequest& request) { return Answer(request); }) {}

TCannedReply TFakeProviders::Answer(const TReceivedRequest& request) {
  TFakeHttpServer::THandler handler;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    handler = handler_;
  }
  return handler(request);
}

void TFakeProviders::Reset(TCannedReply reply) {
  Reset([reply](const TReceivedRequest&) { return reply; });
}

void TFakeProviders::Reset(TFakeHttpServer::THandler handler) {
  const std::lock_guard<std::mutex> hold(mutex_);
  handler_ = std::move(handler);
  seen_before_ = server_.Received().size();
}

std::vector<TReceivedRequest> TFakeProviders::Received() const {
  std::vector<TReceivedRequest> all = server_.Received();
  std::size_t skip = 0;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    skip = seen_before_;
  }
  return std::vector<TReceivedRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())),
                                       all.end());
}

std::string TFakeProviders::Url(const std::string& path) const { return server_.Url(path); }
