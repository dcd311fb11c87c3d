/*
 * Drives the rooms of a running vendor service over HTTP. A push creates a room or replaces its
 * state, the queue route adds actions for it, and a push with consume_queue true takes those
 * actions away. The room route shows state and pending actions without consuming them, so the
 * tests use it after a refusal to prove that nothing changed. Locking and idle removal depend on
 * the fixture's clock, which moves only when a test advances it.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "vendor_service/core/vendor_crypto.h"
#include "vendor_service/vendor_fixture.h"

namespace {

const std::string kPush = "/api/suite/zevaro-gym-fit/cloud-sync/push";
const std::string kRoom = "/api/suite/zevaro-gym-fit/cloud-sync/room";
const std::string kQueue = "/api/suite/zevaro-gym-fit/cloud-sync/queue";

// The state is passed as any JSON value, so a test can send an object, a string or a type the
// service must refuse, such as 12.
Json PushBody(const std::string& room, const std::string& passkey, const Json& state, bool consume) {
  return Json{{"room_code", room}, {"passkey", passkey}, {"machine_id", "M-1"}, {"consume_queue", consume},
              {"state", state}};
}

Json QueueBody(const std::string& room, const std::string& passkey, const Json& action) {
  return Json{{"room_code", room}, {"passkey", passkey}, {"action", action}};
}

class RoomsTest : public VendorTest {
 protected:
  // Small limits keep the refusals cheap to reach: 5000 characters of state exceed 4096, an action
  // body of 2000 exceeds 1024, and a fourth action exceeds the queue of three.
  void Configure(TVendorConfig& config) override {
    config.rooms.state_bytes = 4096;
    config.rooms.action_bytes = 1024;
    config.rooms.queue_length = 3;
  }

  Json OpenRoom(const std::string& room, const std::string& passkey, int status = 200) {
    return PostJson(kRoom, Json{{"room_code", room}, {"passkey", passkey}}, status);
  }
};

TEST_F(RoomsTest, PasskeysAreKeptOnlyAsSaltedHashes) {
  PostJson(kPush, PushBody("club-one", "shared-passkey", Json{{"members", 1}}, false));
  PostJson(kPush, PushBody("CLUB-TWO", "shared-passkey", Json{{"members", 2}}, false));

  // Reads the service's own database file while the service is running, read-only so that the test
  // cannot disturb it. This shows what is really on disk, which no reply reveals.
  SQLite::Database db((DataDir() / "vendor.sqlite").string(), SQLite::OPEN_READONLY);
  SQLite::Statement query(db, "SELECT code, passkey_hash FROM rooms ORDER BY code");
  std::vector<std::string> hashes;
  while (query.executeStep()) {
    // Column indexes start at 0, so 1 is passkey_hash. ORDER BY fixes which room each hash belongs
    // to.
    hashes.push_back(query.getColumn(1).getString());
    EXPECT_EQ(hashes.back().find("shared-passkey"), std::string::npos);
    EXPECT_TRUE(VerifyPasskey("shared-passkey", hashes.back()));
  }
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_NE(hashes[0], hashes[1]) << "the same passkey must not store the same text in two rooms";

  // The room was pushed in lower case and is asked for with blanks around it; both must normalise
  // to the same stored code.
  const Json room = OpenRoom(" club-one ", "shared-passkey");
  EXPECT_EQ(room["room_code"], "CLUB-ONE");
  // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so a
  // comma inside them would split the macro's arguments.
  EXPECT_EQ(room["state"], (Json{{"members", 1}}));
  EXPECT_EQ(room["pending"], Json::array());
}

TEST_F(RoomsTest, AThousandWrongPasskeysLockTheRoomAndStoreNothing) {
  PostJson(kPush, PushBody("GUARDED", "right-passkey", Json{{"v", 1}}, false));
  // One action waits in the queue so that a refused push with consume_queue true would betray
  // itself by emptying it.
  PostJson(kQueue, QueueBody("GUARDED", "right-passkey", Json{{"path", "/api/members"}}));

  int wrong = 0;
  int locked = 0;
  for (int i = 0; i < 1000; ++i) {
    // Uses Post and not PostJson, because the expected status changes from 403 to 429 partway
    // through the loop. Both the state and the consume flag would leave a visible trace if any of
    // these pushes were applied.
    const httplib::Result reply = Post(kPush, PushBody("GUARDED", "guess-" + std::to_string(i), "evil", true).dump());
    ASSERT_TRUE(reply);
    if (reply->status == 403) ++wrong;
    if (reply->status == 429) ++locked;
  }
  EXPECT_EQ(wrong, 10) << "only ten guesses may be judged before the lock";
  // The 1000 tries split into 10 judged and 990 turned away, so together the two counts leave no
  // room for any other status.
  EXPECT_EQ(locked, 990);

  // The right passkey is refused too while the lock lasts, on every route.
  PostJson(kPush, PushBody("GUARDED", "right-passkey", "during lock", true), 429);
  OpenRoom("GUARDED", "right-passkey", 429);
  PostJson(kQueue, QueueBody("GUARDED", "right-passkey", Json{{"path", "/api/x"}}), 429);

  // One second past fifteen minutes. The lock must have ended by then, although requests kept
  // arriving while it lasted.
  AdvanceClock(15 * 60 + 1);
  const Json room = OpenRoom("GUARDED", "right-passkey");
  EXPECT_EQ(room["state"], (Json{{"v", 1}})) << "no refused push may have stored its state";
  EXPECT_EQ(room["pending"].size(), 1u) << "no refused push may have consumed the queue";
}

// Nine wrong tries stay one below the lock, and the right passkey must then clear the count. If it
// did not, the second round would reach ten at its first try and get 429 in place of 403 at its
// second.
TEST_F(RoomsTest, ARightPasskeyEndsARunOfWrongOnes) {
  PostJson(kPush, PushBody("RUNS", "right-passkey", "s", false));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 9; ++i) PostJson(kPush, PushBody("RUNS", "wrong", "s", false), 403);
    PostJson(kPush, PushBody("RUNS", "right-passkey", "s", false));
  }
}

TEST_F(RoomsTest, ConsumeQueueHandsOverEachActionOnceInOrder) {
  PostJson(kPush, PushBody("QUEUE", "passkey", Json::object(), false));
  const Json first = PostJson(kQueue, QueueBody("QUEUE", "passkey",
                                                Json{{"method", "post"}, {"path", "/api/checkin"}, {"body", {{"id", 4}}}}));
  const Json second = PostJson(kQueue, QueueBody("QUEUE", "passkey", Json{{"method", "DELETE"}, {"path", "/api/x/1"}}));
  ASSERT_TRUE(first["id"].is_string());
  // Ids must differ, since they are what later tells the two actions apart in the consumed list.
  EXPECT_NE(first["id"], second["id"]);

  const Json kept = PostJson(kPush, PushBody("QUEUE", "passkey", Json{{"n", 1}}, false));
  EXPECT_EQ(kept["queued_actions"], Json::array()) << "consume_queue false hands nothing over";
  // The room route only looks: both actions are still there for the consuming push that follows.
  EXPECT_EQ(OpenRoom("QUEUE", "passkey")["pending"].size(), 2u);

  const Json consumed = PostJson(kPush, PushBody("QUEUE", "passkey", Json{{"n", 2}}, true));
  ASSERT_EQ(consumed["queued_actions"].size(), 2u);
  // The method was queued as "post" and comes out as "POST", so the queue holds the normalised
  // action, not the text that was sent.
  const Json& action = consumed["queued_actions"][0];
  EXPECT_EQ(action["id"], first["id"]);
  EXPECT_EQ(action["method"], "POST");
  EXPECT_EQ(action["path"], "/api/checkin");
  EXPECT_EQ(action["body"], (Json{{"id", 4}}));
  // The fixture's start time of 1,800,000,000 seconds, written as UTC. The clock has not moved in
  // this test, so state_at below shows the same moment.
  EXPECT_EQ(action["queued_at"], "2027-01-15 08:00:00");
  EXPECT_EQ(consumed["queued_actions"][1]["id"], second["id"]);

  // A second consuming push gets an empty list, which proves that the first one removed the
  // actions and did not merely copy them out.
  EXPECT_EQ(PostJson(kPush, PushBody("QUEUE", "passkey", Json{{"n", 3}}, true))["queued_actions"], Json::array());
  const Json room = OpenRoom("QUEUE", "passkey");
  EXPECT_EQ(room["pending"], Json::array());
  EXPECT_EQ(room["state"], (Json{{"n", 3}}));
  EXPECT_EQ(room["state_at"], "2027-01-15 08:00:00");
}

TEST_F(RoomsTest, LimitsRefuseWithoutStoring) {
  // A snapshot over the limit: refused, and the room is not even created.
  PostJson(kPush, PushBody("BIG-STATE", "passkey", std::string(5000, 'x'), false), 413);
  // A 404 rather than an empty room shows that the size check comes before the room is created.
  OpenRoom("BIG-STATE", "passkey", 404);
  // A body over the route's limit is refused before it is read, still as the JSON envelope.
  const httplib::Result huge = Post(kPush, PushBody("BIG-STATE", "passkey", std::string(200 << 10, 'x'), false).dump());
  // The body here is over 200 KiB, far more than the 5000 characters above. BodyJson also checks
  // that the early refusal is a JSON object with a boolean "ok".
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_FALSE(BodyJson(huge)["ok"]);

  PostJson(kPush, PushBody("LIMITS", "passkey", "s", false));
  PostJson(kQueue, QueueBody("LIMITS", "passkey", Json{{"path", "/api/x"}, {"body", std::string(2000, 'b')}}), 413);
  // All three must be accepted, so the oversized action just before them cannot have taken up a
  // place in the queue.
  for (int i = 0; i < 3; ++i) PostJson(kQueue, QueueBody("LIMITS", "passkey", Json{{"path", "/api/x"}}));
  PostJson(kQueue, QueueBody("LIMITS", "passkey", Json{{"path", "/api/x"}}), 429);
  EXPECT_EQ(OpenRoom("LIMITS", "passkey")["pending"].size(), 3u);
}

TEST_F(RoomsTest, BadInputIsRefusedWithTheEnvelope) {
  PostJson(kPush, PushBody("INPUT", "passkey", "s", false));
  // Every row but the unknown room and the two bad codes with their own names targets INPUT or a
  // malformed code, and each has one thing wrong. An empty passkey is 401, an unknown room 404,
  // and wrong types, codes, paths or methods are 400.
  const struct {
    std::string path;
    Json body;
    int status;
  } cases[] = {
      {kPush, PushBody("../etc", "passkey", "s", false), 400},
      {kPush, PushBody("ROOM/../X", "passkey", "s", false), 400},
      {kPush, PushBody("AB", "passkey", "s", false), 400},
      {kPush, PushBody("INPUT", "", "s", false), 401},
      {kPush, PushBody("INPUT", "passkey", 12, false), 400},
      {kPush, Json{{"room_code", "INPUT"}, {"passkey", "passkey"}, {"consume_queue", "yes"}, {"state", "s"}}, 400},
      {kPush, Json{{"room_code", 1234}, {"passkey", "passkey"}, {"state", "s"}}, 400},
      {kRoom, Json{{"room_code", "NO-SUCH-ROOM"}, {"passkey", "passkey"}}, 404},
      {kQueue, QueueBody("INPUT", "passkey", Json{{"path", "/api/../admin"}}), 400},
      {kQueue, QueueBody("INPUT", "passkey", Json{{"path", "/api/zevaro/sync/cloud-now"}}), 400},
      {kQueue, QueueBody("INPUT", "passkey", Json{{"path", "/api/x"}, {"method", "TRACE"}}), 400},
      {kQueue, Json{{"room_code", "INPUT"}, {"passkey", "passkey"}}, 400},
  };
  for (const auto& c : cases) {
    const Json reply = PostJson(c.path, c.body, c.status);
    EXPECT_FALSE(reply["ok"]) << c.body.dump();
    EXPECT_TRUE(reply["error"].is_string()) << c.body.dump();
  }
  // "[1,2]" and "\"text\"" are valid JSON but not objects, so parsing alone is not enough. The 300
  // open brackets add deep nesting that never closes. These are sent with Post because PostJson
  // would serialise them again.
  for (const std::string& malformed : std::vector<std::string>{"{", "[1,2]", "\"text\"", "", std::string(300, '[')}) {
    const httplib::Result reply = Post(kPush, malformed);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << malformed;
    EXPECT_FALSE(BodyJson(reply)["ok"]);
  }
  EXPECT_EQ(OpenRoom("INPUT", "passkey")["pending"], Json::array()) << "no refused action may be queued";
}

TEST_F(RoomsTest, IdleRoomsAreRemovedWithTheirQueues) {
  PostJson(kPush, PushBody("IDLE", "old-passkey", "s", false));
  PostJson(kQueue, QueueBody("IDLE", "old-passkey", Json{{"path", "/api/x"}}));
  PostJson(kPush, PushBody("BUSY", "passkey", "s", false));

  AdvanceClock(89LL * 24 * 3600);
  // This push restarts BUSY's idle time at day 89, while IDLE has been untouched since day 0.
  PostJson(kPush, PushBody("BUSY", "passkey", "s", false));
  EXPECT_EQ(Service().RemoveIdleRooms(), 0);
  AdvanceClock(2LL * 24 * 3600);
  // At day 91 IDLE has been idle for 91 days and BUSY for 2. With the check at day 89 removing
  // nothing, the limit is pinned between 89 and 91 days.
  EXPECT_EQ(Service().RemoveIdleRooms(), 1);

  // The code is free again: a new club's first push makes it its own, with nothing left over.
  EXPECT_EQ(PostJson(kPush, PushBody("IDLE", "new-passkey", "s", true))["queued_actions"], Json::array());
  // BUSY must still open with its passkey, so the removal took the idle room and no other.
  OpenRoom("BUSY", "passkey");
}

}  // namespace
