// A suite manager over a temporary program folder for the payment tests, with the gateway stand-ins
// (fake_providers.h) answering by path, and the checks every gateway request must pass.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_providers.h"
#include "suite/services/integrations.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

class PaymentsTest : public ::testing::Test {
 protected:
  PaymentsTest()
      : manager_(std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit", dir_.Path().string(), 19027)) {
    Answer({});
  }

  TZevaroManager& Manager() { return *manager_; }
  void SaveSettings(const TJson& body) { SaveIntegrationSettings(*manager_, body); }
  // Each request whose target is a key gets that reply; anything else a 404 page.
  static void Answer(std::map<std::string, TCannedReply> replies) {
    TFakeProviders::Instance().Reset([replies](const TReceivedRequest& request) {
      const auto found = replies.find(request.target);
      return found != replies.end() ? found->second : TCannedReply{404, "<html>Not Found</html>"};
    });
  }
  static std::vector<TReceivedRequest> Received() { return TFakeProviders::Instance().Received(); }
  static std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const TReceivedRequest& request : Received()) targets.push_back(request.method + " " + request.target);
    return targets;
  }

 private:
  TTempDir dir_;
  std::unique_ptr<TZevaroManager> manager_;
};

// The text with every "REF" replaced by the reference.
inline std::string WithReference(std::string text, const std::string& reference) {
  for (std::size_t at = text.find("REF"); at != std::string::npos; at = text.find("REF", at + reference.size())) {
    text.replace(at, 3, reference);
  }
  return text;
}
