// A suite manager over a temporary program folder for the messaging tests, with the provider stand-ins
// (fake_providers.h) reset to answer 200 before each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fake_providers.h"
#include "suite/services/integrations.h"
#include "suite/services/json_data_file.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

class MessagingTest : public ::testing::Test {
 protected:
  MessagingTest()
      : manager_(std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(),
                                                  19027)) {
    Providers().Reset();
  }

  TZevaroManager& Manager() { return *manager_; }
  static TFakeProviders& Providers() { return TFakeProviders::Instance(); }
  // Saves the settings as the settings form does (secrets sealed in the file).
  void SaveSettings(const TJson& body) { SaveIntegrationSettings(*manager_, body); }
  TJson SmsLog() const { return LoadJsonArrayFile(manager_->SmsLogPath()); }

 private:
  TTempDir dir_;
  std::unique_ptr<TZevaroManager> manager_;
};
