// Team sync against a manager without the program's server: replayed actions as they arrive on the wire
// (a fake on the manager's port stands in for the server), and the state read over loopback when no source
// is installed, where only a 200 answer is the state.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "suite/backup/cloud_sync.h"
#include "suite/backup/sync_actions.h"
#include "suite/backup/sync_export.h"
#include "suite/backup/sync_state_source.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace {

class SyncReplayTest : public ::testing::Test {
 protected:
  // The manager's own port is the fake's, so what it sends to itself arrives there.
  TZevaroManager& ManagerOn(std::uint16_t port) {
    manager_ = std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(),
                                                port);
    return *manager_;
  }
  void TearDown() override {
    if (manager_) DisconnectSyncStateSource(*manager_);
  }

 private:
  TTempDir dir_;
  std::unique_ptr<TZevaroManager> manager_;
};

TEST_F(SyncReplayTest, AnActionCarriesOnlyItsOwnMethodPathAndBody) {
  TFakeHttpServer local([](const TReceivedRequest& request) {
    return request.target == "/api/refused" ? TCannedReply{400, R"({"ok":false})"} : TCannedReply{200, "{}"};
  });
  TZevaroManager& manager = ManagerOn(local.Port());
  const TJson actions = TJson::parse(R"([
    {"path": "/api/checkin", "body": "{\"a\":1}"},
    {"method": " put ", "path": "/api/member photo?_zvr_tok=ZVRSESS-1", "body": {"b": 2}},
    {"method": "get", "path": "/api/refused"},
    {"method": "POST", "path": "/api/zevaro/sync/cloud-now"}
  ])");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ApplySyncActions(manager, actions), 3);
  const std::string log = testing::internal::GetCapturedStderr();
  // The refusal is counted and logged; a session token in a query is not logged.
  EXPECT_NE(log.find("GET /api/refused was refused (status 400)"), std::string::npos) << log;
  EXPECT_EQ(log.find("ZVRSESS"), std::string::npos) << log;

  const auto received = local.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].target, "/api/checkin");
  EXPECT_EQ(received[0].body, R"({"a":1})");
  EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(received[0].Header("Accept"), "application/json");
  EXPECT_EQ(received[0].Header(kRelayedActionHeader), "team-sync");
  EXPECT_FALSE(received[0].Header("Cookie").has_value());
  EXPECT_FALSE(received[0].Header("Authorization").has_value());
  EXPECT_EQ(received[1].method, "PUT");
  EXPECT_EQ(received[1].target, "/api/member%20photo?_zvr_tok=ZVRSESS-1");
  EXPECT_EQ(received[1].body, R"({"b":2})");
  EXPECT_EQ(received[2].method, "GET");
}

TEST_F(SyncReplayTest, AnActionWithoutAnswerIsNotCountedAndItsTokenIsNotLogged) {
  TZevaroManager& manager = ManagerOn(ClosedLoopbackPort());
  testing::internal::CaptureStderr();
  EXPECT_EQ(ApplySyncActions(manager, TJson::parse(R"([{"path": "/api/checkin?_zvr_tok=ZVRSESS-2"}])")), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("POST /api/checkin: no response"), std::string::npos) << log;
  EXPECT_EQ(log.find("ZVRSESS"), std::string::npos) << log;
}

TEST_F(SyncReplayTest, WithoutASourceOnlyA200AnswerIsTheState) {
  // What the gate answers a request without a session while staff access is on.
  TFakeHttpServer local([](const TReceivedRequest&) {
    return TCannedReply{401, R"({"ok":false,"rbacRequired":true,"error":"Please sign in."})"};
  });
  TZevaroManager& manager = ManagerOn(local.Port());
  EXPECT_FALSE(ReadSyncState(manager).has_value());
  EXPECT_FALSE(ExportSyncState(manager).body.contains("state"));
  const TBackupReply sync = CloudSyncNow(manager, "ROOM1", "pass-1");
  EXPECT_EQ(sync.status, 500);
  EXPECT_EQ(sync.body.dump(), R"({"ok":false,"error":"Could not read local application state for cloud sync."})");

  // An installed source answers instead, and one that fails counts as no state.
  ConnectSyncStateSource(manager, [] { return std::string(R"({"settings":{}})"); });
  EXPECT_EQ(ExportSyncState(manager).body["state"], TJson::parse(R"({"settings":{}})"));
  ConnectSyncStateSource(manager, []() -> std::string { throw std::runtime_error("database is locked"); });
  EXPECT_EQ(CloudSyncNow(manager, "ROOM1", "pass-1").status, 500);
}

}  // namespace
