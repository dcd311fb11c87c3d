// A running club server for HTTP tests: a fresh database and app folder (with the interface's page and
// font) in a temporary folder, the clock pinned to a known day, the real server bound to 127.0.0.1 on a
// free port, and a client that talks to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/gym_fit_api_thread.h"
#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "support/temp_dir.h"

using Json = nlohmann::ordered_json;

// A port no one listens on right now (the kernel's pick for a throwaway socket).
int FreeLoopbackPort();

// Sends bytes as they are to 127.0.0.1:port and returns everything the server answers until it closes.
std::string RawExchange(int port, const std::string& request);

// The keys of a JSON object in their order.
std::vector<std::string> KeysOf(const Json& object);

class ApiTest : public ::testing::Test {
 protected:
  // 2025-06-10 09:30:00 local time.
  static constexpr TLocalDateTime kToday{2025, 6, 10, 9, 30, 0};
  static constexpr const char* kIndexHtml = "<!doctype html><title>desk</title>";
  static constexpr const char* kFontBytes = "\x00\x01\x00\x00" "font";  // the file is written with its NUL bytes

  void SetUp() override;
  void TearDown() override;
  // The server's deadlines, caps and threads; the program's own unless a test needs others.
  virtual THttpServerLimits ServerLimits() const { return {}; }

  TGymFitDB& Db() { return *db_; }
  httplib::Client& Client() { return *client_; }
  int Port() const { return port_; }
  const TTempDir& AppFolder() const { return dir_; }

  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {});
  httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {});
  // The reply body parsed as JSON; fails the test when it is not.
  static Json BodyJson(const httplib::Result& reply);
  Json PostJson(const std::string& path, const Json& body, int expected_status = 200);
  Json State();

  // Club records through the routes, for tests that need them as a starting point.
  int AddPlan(const std::string& name, const std::string& category, int days, double price, int stock = 0);
  Json Register(const std::string& name, int plan_id, const std::string& start_date = "");
  int AddTrainer(const std::string& name, double commission_pct = 40);

  TTempDir dir_;
  std::unique_ptr<TGymFitDB> db_;
  std::unique_ptr<TGymFitApiThread> server_;
  std::unique_ptr<httplib::Client> client_;
  int port_ = 0;
};
