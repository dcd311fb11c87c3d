// The real program server (club store, request frame, suite dispatcher and manager) on 127.0.0.1 over a
// temporary program folder, with helpers for signing staff in and turning staff access on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "suite/services/json_data_file.h"
#include "support/temp_dir.h"

class TGymFitDB;
class TZevaroManager;

struct TCallReply {
  int status = 0;
  std::string content_type;
  std::string body;

  TJson Json() const;
  // Not refused by the staff access gate.
  bool PassedGate() const;
};

class SuiteServerTest : public ::testing::Test {
 protected:
  static constexpr const char* kAdminPin = "1234";

  SuiteServerTest();
  ~SuiteServerTest() override;

  void SetUp() override;
  void TearDown() override;

  // target is the path with an optional "?query".
  TCallReply Call(const std::string& method, const std::string& target, const std::string& body = "");
  // Posts the body and checks the status; returns the reply as JSON.
  TJson Post(const std::string& target, const TJson& body, int expected_status = 200);
  TJson Config(const std::string& token = "");

  // Signs in and returns the session token; the sign-in must succeed.
  std::string SignIn(const std::string& key, const std::string& pin);
  // The default owner with PIN 1234 plus one signed-in-able user per built-in role (PINs 2222 to 5555),
  // saved while staff access is off; returns the owner's session token from the save.
  std::string TurnOnWithStaff();
  TJson StoredDocument() const;
  const std::filesystem::path& AppDir() const { return dir_.Path(); }
  int ServerPort() const;
  // The suite manager the server answers with.
  TZevaroManager& Manager();
  // The club store behind the server; read it only while no request is in flight.
  TGymFitDB& Db();

 private:
  struct TServer;
  TTempDir dir_;
  std::unique_ptr<TServer> server_;
};

// The users saved by TurnOnWithStaff: id, username, roleId, PIN.
struct TStaffSeed {
  const char* id;
  const char* username;
  const char* role_id;
  const char* pin;
};
inline constexpr TStaffSeed kStaffSeeds[] = {
    {"usr-cashier", "desk.amy", "cashier", "2222"},
    {"usr-viewer", "view.bob", "viewer", "3333"},
    {"usr-accountant", "books.cy", "accountant", "4444"},
    {"usr-manager", "shift.dee", "manager", "5555"},
};
