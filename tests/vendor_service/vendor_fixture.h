// A running vendor service for HTTP tests: a fresh data and releases folder in a temporary folder, a clock
// the test moves by hand, the real service on a free loopback port, and a client that talks to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "vendor_service/app/vendor_service.h"

using Json = nlohmann::ordered_json;

class VendorTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1'800'000'000;
  static constexpr const char* kAdminToken = "test-admin-token-7f3a";

  void SetUp() override;
  void TearDown() override;
  // Limits and options of a test fixture; the service's own unless a fixture needs others.
  virtual void Configure(TVendorConfig&) {}

  void AdvanceClock(std::int64_t seconds) { now_ += seconds; }
  TVendorService& Service() { return *service_; }
  std::filesystem::path DataDir() const { return dir_.Path() / "data"; }
  std::filesystem::path ReleasesDir() const { return dir_.Path() / "releases"; }
  httplib::Client& Client() { return *client_; }

  httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {});
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {});
  // POSTs the JSON, expects the status and a JSON object with a boolean "ok" back, and returns it.
  Json PostJson(const std::string& path, const Json& body, int expected_status = 200);
  static Json BodyJson(const httplib::Result& reply);

 private:
  TTempDir dir_;
  std::atomic<std::int64_t> now_{kStart};
  std::unique_ptr<TVendorService> service_;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
};
