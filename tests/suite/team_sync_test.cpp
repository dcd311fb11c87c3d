// Team sync through the real server: the relay is a fake on 127.0.0.1 (ZEVARO_API_BASE is set before the
// server starts and not changed while it runs), and queued actions are replayed into the real club store.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "suite/backup/sync_actions.h"
#include "suite/backup/team_sync_schedule.h"
#include "suite/services/integrations.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"
#include "support/environment_override.h"
#include "support/fake_http_server.h"

namespace {

using THandler = std::function<TCannedReply(const TReceivedRequest&)>;

// The only route the fake relay answers through the test's handler, and the only one Pushes
// counts.
constexpr const char* kPushPath = "/api/suite/zevaro-gym-fit/cloud-sync/push";
constexpr const char* kCodesMessage =
    "Enter your Team Sync Code and Team Sync Password (at least 4 characters each) first.";

// An empty method leaves the key out altogether, so such an action also exercises the default
// method.
TJson Action(const std::string& path, TJson body, const std::string& method = "") {
  TJson action = {{"path", path}, {"body", std::move(body)}};
  if (!method.empty()) action["method"] = method;
  return action;
}

// The relay's accepting answer: "ok" as a boolean, with the actions waiting in the room.
TCannedReply Queue(const TJson& actions) {
  return {200, TJson{{"ok", true}, {"queued_actions", actions}}.dump()};
}

// Puts a fake relay behind the real server. A test chooses the relay's answer, starts a sync
// through the server's own route, then looks at three places: the answer to the caller, the pushes
// the relay received and the state or settings the server now holds.
class TeamSyncTest : public SuiteServerTest {
 protected:
  TeamSyncTest()
      : relay_([this](const TReceivedRequest& request) {
          THandler handler;
          {
            // Held only for the copy. Pushes arrive on threads of their own, and a handler run
            // inside the lock would hold up the others and any Answer call.
            const std::lock_guard<std::mutex> hold(mutex_);
            handler = handler_;
          }
          // The server's own start-up cycle may ask the same service for other things.
          if (request.target != kPushPath) return TCannedReply{404, R"({"ok":false,"error":"unknown"})"};
          return handler(request);
        }) {
    // Set in the constructor because by the time a test body runs the server is already up, and
    // the address must not change under it.
    environment_.Set("ZEVARO_API_BASE", relay_.Url());
  }

  void Answer(THandler handler) {
    const std::lock_guard<std::mutex> hold(mutex_);
    handler_ = std::move(handler);
  }
  void Answer(TCannedReply reply) {
    Answer([reply](const TReceivedRequest&) { return reply; });
  }
  // The first push gets these actions, every later one an empty queue.
  void AnswerOnce(const TJson& actions) {
    // Each push arrives on a connection thread of its own.
    auto first = std::make_shared<std::atomic<bool>>(true);
    // The handler is copied for each request, so the flag is held through a shared pointer; a
    // plain flag in the lambda would be copied along and each push would look like the first. The
    // exchange hands the queue to exactly one push, even if two arrive together.
    Answer([actions, first](const TReceivedRequest&) {
      return first->exchange(false) ? Queue(actions) : Queue(TJson::array());
    });
  }

  std::vector<TJson> Pushes() const {
    std::vector<TJson> pushes;
    for (const TReceivedRequest& request : relay_.Received()) {
      if (request.target == kPushPath) pushes.push_back(TJson::parse(request.body));
    }
    return pushes;
  }

  TJson Integrations() {
    // The server works on the same settings from its own threads, so they are read under the
    // manager's lock.
    const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
    return LoadIntegrations(Manager());
  }
  void StoreIntegrations(const TJson& changes) {
    // The lock covers the load, the change and the save as one step; a setting the server wrote in
    // between would otherwise be overwritten with its old value.
    const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
    TJson settings = LoadIntegrations(Manager());
    // Only the named keys are replaced, and the other settings keep their values.
    for (const auto& [key, value] : changes.items()) settings[key] = value;
    SaveIntegrations(Manager(), settings);
  }

  TCallReply SyncNow(const std::string& room, const std::string& passkey, const std::string& token = "") {
    TJson body = {{"syncRoomCode", room}, {"syncPasskey", passkey}};
    // The session travels in the body here. Without one the key is left out, which is not the same
    // as sending a blank token.
    if (!token.empty()) body["_zvrToken"] = token;
    return Call("POST", "/api/zevaro/sync/cloud-now", body.dump());
  }

  TJson State(const std::string& token = "") {
    const TCallReply reply = Call("GET", "/api/state" + (token.empty() ? "" : "?_zvr_tok=" + token));
    // A non-fatal check, because the fatal kind cannot be used in a function that returns a value.
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.Json();
  }
  std::size_t Checkins(const std::string& token = "") { return State(token)["checkins"].size(); }

  // A plan and a member on it; returns the member's number.
  std::string Member(const std::string& token = "") {
    TJson plan = {{"name", "Monthly"}, {"price", 2500}};
    TJson member = {{"full_name", "Amina"}};
    if (!token.empty()) plan["_zvrToken"] = member["_zvrToken"] = token;
    // The member refers to the plan by the number the server gave it, so the plan has to be posted
    // first.
    member["plan_id"] = Post("/api/plan", plan)["plan_id"];
    return Post("/api/member", member)["member"]["member_no"];
  }

  std::mutex mutex_;  // guards handler_
  // Accepts each push with nothing queued, so by default a sync succeeds with a single push.
  THandler handler_ = [](const TReceivedRequest&) { return Queue(TJson::array()); };
  // Declared after mutex_ and handler_, which its callback uses, so that it stops before they are
  // destroyed.
  TFakeHttpServer relay_;
  TEnvironmentOverride environment_;
};

// The full round: the first push hands over the state and collects the queue, the server replays
// the two actions into its own store, and a second push sends the result.
TEST_F(TeamSyncTest, ASyncPushesTheStateReplaysTheQueueAndPushesAgain) {
  const std::string member_no = Member();
  const std::size_t before = Checkins();
  AnswerOnce(TJson::array({Action("/api/checkin", {{"query", member_no}}),
                           Action("/api/checkin", {{"walk_in", true}, {"guest_name", "Guest"}}, "post")}));

  // The room code is trimmed and put in upper case, "  abc-12 " to "ABC-12"; the passkey keeps its
  // case.
  const TCallReply reply = SyncNow("  abc-12 ", "pass-1");
  ASSERT_EQ(reply.status, 200) << reply.body;
  const TJson answer = reply.Json();
  EXPECT_EQ(answer["roomCode"], "ABC-12");
  EXPECT_EQ(answer["appliedMobileActions"], 2);
  EXPECT_EQ(answer["message"], "Cloud Sync completed (2 mobile action(s) merged).");
  EXPECT_TRUE(std::regex_match(answer.value("syncedAt", ""), std::regex(R"(\d\d:\d\d:\d\d)")));
  std::vector<std::string> keys;
  for (const auto& [key, value] : answer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "roomCode", "appliedMobileActions", "syncedAt", "message"}));
  EXPECT_EQ(Checkins(), before + 2);

  const std::vector<TJson> pushes = Pushes();
  ASSERT_EQ(pushes.size(), 2u);
  for (const TJson& push : pushes) {
    std::vector<std::string> push_keys;
    for (const auto& [key, value] : push.items()) push_keys.push_back(key);
    EXPECT_EQ(push_keys,
              (std::vector<std::string>{"room_code", "passkey", "machine_id", "consume_queue", "state"}));
    EXPECT_EQ(push["room_code"], "ABC-12");
    EXPECT_EQ(push["passkey"], "pass-1");
    EXPECT_EQ(push["machine_id"], Manager().MachineId());
    ASSERT_TRUE(push["state"].is_object());
    EXPECT_TRUE(push["state"].contains("settings"));
  }
  EXPECT_EQ(pushes[0]["consume_queue"], true);
  // Only the first push asks for the queue to be consumed. Its actions have been replayed by now,
  // and the second push is there for the state alone.
  EXPECT_EQ(pushes[1]["consume_queue"], false);
  // The confirming push carries the state after the replay.
  EXPECT_EQ(pushes[1]["state"]["checkins"].size(), pushes[0]["state"]["checkins"].size() + 2);

  // The code is stored in its cleaned form, the one the relay was given, and not as it was typed.
  const TJson stored = Integrations();
  EXPECT_EQ(stored["syncRoomCode"], "ABC-12");
  EXPECT_EQ(stored["syncPasskey"], "pass-1");
  EXPECT_TRUE(std::regex_match(stored.value("lastCloudSyncAt", ""),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

TEST_F(TeamSyncTest, AnEmptyRoomOrOneOfSkippedActionsIsPushedOnce) {
  // The second queue holds a route of team sync itself, a path outside "/api/" and a number. None
  // of them can be replayed, so the state has not changed and no confirming push follows.
  for (const TJson& queue : {TJson::array(), TJson::array({Action("/api/zevaro/sync/cloud-now", TJson::object()),
                                                          Action("/x", TJson::object()), TJson(42)})}) {
    SCOPED_TRACE(queue.dump());
    // Pushes add up over both rounds, so each is measured from its own start.
    const std::size_t pushes_before = Pushes().size();
    AnswerOnce(queue);
    const TCallReply reply = SyncNow("ROOM1", "pass-1");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.Json()["appliedMobileActions"], 0);
    EXPECT_EQ(reply.Json()["message"], "Cloud Sync completed (0 mobile action(s) merged).");
    // The replayed cloud-now would have pushed again.
    EXPECT_EQ(Pushes().size(), pushes_before + 1);
  }
}

TEST_F(TeamSyncTest, TheStoredCodesAreUsedAndAPasskeyIsStoredOnlyWhenGiven) {
  StoreIntegrations({{"syncRoomCode", "ROOM-7"}, {"syncPasskey", "stored-key"}});
  // A blank code or passkey falls back to the stored one. The next call gives only a room, which
  // replaces the stored "ROOM-7" as "OTHER", while the blank passkey must leave "stored-key" in
  // place; that call could not succeed if this one had wiped it.
  ASSERT_EQ(SyncNow("", "").status, 200);
  ASSERT_EQ(SyncNow("other", "").status, 200);
  const std::vector<TJson> pushes = Pushes();
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0]["room_code"], "ROOM-7");
  EXPECT_EQ(pushes[0]["passkey"], "stored-key");
  EXPECT_EQ(pushes[1]["room_code"], "OTHER");
  EXPECT_EQ(pushes[1]["passkey"], "stored-key");
  const TJson stored = Integrations();
  EXPECT_EQ(stored["syncRoomCode"], "OTHER");
  EXPECT_EQ(stored["syncPasskey"], "stored-key");
}

// One failing sync: the codes given, what the relay replies, and the exact status and body the
// caller must get.
struct TFailureCase {
  const char* name;
  const char* room;
  const char* passkey;
  std::optional<TCannedReply> relay;  // nothing: no push is expected
  int status;
  const char* body;
};

TEST_F(TeamSyncTest, AFailedSyncAnswersWhyAndStoresNothing) {
  // Codes too short after trimming, such as " abc " with three characters, are turned down with
  // 422 before the relay is asked. A reply that is not a JSON object becomes a 502 with a general
  // message. The relay's own refusals, 403 and 429, pass through with status and body unchanged,
  // and a 200 whose "ok" is not the boolean true becomes 422 with the relay's body.
  const TFailureCase cases[] = {
      {"short room code", "abc", "pass-1", std::nullopt, 422,
       R"({"ok":false,"error":"Enter your Team Sync Code and Team Sync Password (at least 4 characters each) first."})"},
      {"short passkey", "ROOM1", " abc ", std::nullopt, 422,
       R"({"ok":false,"error":"Enter your Team Sync Code and Team Sync Password (at least 4 characters each) first."})"},
      {"garbage", "ROOM1", "pass-1", TCannedReply{200, "<html>gateway</html>"}, 502,
       R"({"ok":false,"error":"Could not complete Cloud Sync right now. Please try again."})"},
      {"not an object", "ROOM1", "pass-1", TCannedReply{200, "[1,2]"}, 502,
       R"({"ok":false,"error":"Could not complete Cloud Sync right now. Please try again."})"},
      {"wrong passkey", "ROOM1", "pass-1", TCannedReply{403, R"({"ok":false,"error":"Wrong room passkey."})"},
       403, R"({"ok":false,"error":"Wrong room passkey."})"},
      {"refused with 200", "ROOM1", "pass-1", TCannedReply{200, R"({"ok":"true","queued_actions":[]})"},
       422, R"({"ok":"true","queued_actions":[]})"},
      {"locked out", "ROOM1", "pass-1", TCannedReply{429, R"({"ok":false,"error":"Too many attempts."})"}, 429,
       R"({"ok":false,"error":"Too many attempts."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t pushes_before = Pushes().size();
    if (c.relay) Answer(*c.relay);
    const TCallReply reply = SyncNow(c.room, c.passkey);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
    // Exactly one push when the relay was asked, so a failed sync is not tried again by itself.
    EXPECT_EQ(Pushes().size(), pushes_before + (c.relay ? 1 : 0));
    const TJson stored = Integrations();
    // The cases share one server and one settings file, so these blanks also show that none of the
    // earlier failures stored its codes.
    EXPECT_EQ(stored["syncRoomCode"], "");
    EXPECT_EQ(stored["syncPasskey"], "");
    EXPECT_EQ(stored["lastCloudSyncAt"], "");
  }
}

// The base constructor runs first and sets the fake relay's address; this one then replaces it
// with a port where nothing listens, still ahead of the server's start.
class TeamSyncUnreachableTest : public TeamSyncTest {
 protected:
  TeamSyncUnreachableTest() {
    override_.Set("ZEVARO_API_BASE", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  }
  // Destroyed before the base class's environment_, so the two overrides end in the reverse of the
  // order they were set.
  TEnvironmentOverride override_;
};

// The status is 502, as for an unreadable reply, but the message is about the connection, so the
// caller can tell the two apart.
TEST_F(TeamSyncUnreachableTest, AnUnreachableRelayIsReportedAndNothingIsStored) {
  const TCallReply reply = SyncNow("ROOM1", "pass-1");
  EXPECT_EQ(reply.status, 502);
  EXPECT_EQ(reply.body,
            R"({"ok":false,"error":"Could not connect to Zevaro Cloud Sync. Please check your internet connection."})");
  EXPECT_EQ(Integrations()["lastCloudSyncAt"], "");
  EXPECT_EQ(Integrations()["syncRoomCode"], "");
}

TEST_F(TeamSyncTest, ImportCountsEveryAnsweredActionAndSkipsTheRest) {
  const std::string member_no = Member();
  const std::size_t before = Checkins();
  // Three of the ten count: the text body, the one answered 400, and "/api/../api/checkin", which
  // resolves to "/api/checkin". Two of these are good check-ins, which gives the "before + 2"
  // below. The others leave "/api/", name a sync route, start with two slashes, carry a method
  // that is not one word, or are not objects.
  const TJson actions = TJson::array({
      // No method: POST; a text body goes as it is.
      TJson{{"path", "/api/checkin"}, {"body", TJson{{"query", member_no}}.dump()}},
      // Answered 400, still counted.
      TJson{{"path", "/api/checkin"}, {"body", "not json"}},
      Action("/api/../api/checkin", {{"query", member_no}}),
      Action("/api/%2e%2e/x", TJson::object()),
      Action("/api/zevaro/sync/import", {{"actions", TJson::array({Action("/api/checkin", {{"walk_in", true}})})}}),
      Action("//api/checkin", {{"walk_in", true}}),
      Action("/api/checkin", {{"walk_in", true}}, "POST /api/checkin HTTP/1.1\r\nX-Extra: 1\r\n"),
      TJson("/api/checkin"),
      TJson::array(),
      TJson(nullptr),
  });
  const TCallReply reply = Call("POST", "/api/zevaro/sync/import", TJson{{"actions", actions}}.dump());
  ASSERT_EQ(reply.status, 200) << reply.body;
  const TJson answer = reply.Json();
  EXPECT_EQ(answer["ok"], true);
  EXPECT_EQ(answer["appliedCount"], 3);
  ASSERT_TRUE(answer["state"].is_object());
  EXPECT_EQ(answer["state"]["checkins"].size(), before + 2);
  // An import only replays what it was given and does not contact the relay.
  EXPECT_TRUE(Pushes().empty());

  // A body without a usable list of actions, even one that is not JSON, is answered like an empty
  // import: status 200 and nothing applied.
  for (const std::string body : {R"({"actions":"/api/checkin"})", R"({})", R"([1])", "not json"}) {
    SCOPED_TRACE(body);
    const TCallReply none = Call("POST", "/api/zevaro/sync/import", body);
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.Json()["appliedCount"], 0);
  }
  EXPECT_EQ(Checkins(), before + 2);
}

TEST_F(TeamSyncTest, HugeQueuesAreSkippedCheaplyAndReplaysAreCapped) {
  // A hundred thousand elements that are not actions: none is sent.
  const TCallReply reply =
      Call("POST", "/api/zevaro/sync/import", TJson{{"actions", std::vector<int>(100000, 0)}}.dump());
  // Only the start of the body is printed, since an import's answer holds the whole state.
  ASSERT_EQ(reply.status, 200) << reply.body.substr(0, 200);
  EXPECT_EQ(reply.Json()["appliedCount"], 0);

  // A room holding a hundred thousand actions outside "/api/": none is sent either.
  AnswerOnce(TJson(std::vector<TJson>(100000, Action("/x", TJson::object()))));
  const TCallReply sync = SyncNow("ROOM1", "pass-1");
  ASSERT_EQ(sync.status, 200) << sync.body;
  EXPECT_EQ(sync.Json()["appliedMobileActions"], 0);

  // Past the cap, the rest of one sync's actions are dropped.
  AnswerOnce(TJson(std::vector<TJson>(kMaxReplayedActionsPerSync + 20, Action("/api/no-such-route", {}, "GET"))));
  const TCallReply capped = SyncNow("ROOM1", "pass-1");
  ASSERT_EQ(capped.status, 200) << capped.body;
  // The route does not exist, but each replay is answered and an answered action counts, so the
  // number shows exactly how many were sent: the cap, with the last 20 dropped.
  EXPECT_EQ(capped.Json()["appliedMobileActions"], static_cast<int>(kMaxReplayedActionsPerSync));
}

TEST_F(TeamSyncTest, WithStaffAccessOnReplaysPassTheGateLikeABrowser) {
  // The owner's session is used for the calls this test makes itself, the cashier's only inside
  // the replayed actions.
  const std::string owner = TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  const std::string member_no = Member(owner);
  const std::size_t before = Checkins(owner);

  // The export is the program reading its own state: the real document, not the gate's refusal.
  const TCallReply exported = Call("GET", "/api/zevaro/sync/export?_zvr_tok=" + owner);
  ASSERT_EQ(exported.status, 200) << exported.body;
  const TJson document = exported.Json();
  std::vector<std::string> keys;
  for (const auto& [key, value] : document.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "appSlug", "appName", "version", "machineId", "exportedAt",
                                            "state"}));
  EXPECT_EQ(document["version"], "1.2.0");
  EXPECT_EQ(document["state"]["checkins"].size(), before);
  // The same export without a session is refused, so reading its own state does not open the route
  // to callers who have not signed in.
  EXPECT_EQ(Call("GET", "/api/zevaro/sync/export").status, 401);

  const TJson actions = TJson::array({
      // Without a session the gate refuses it; it was answered, so it counts.
      Action("/api/checkin", {{"query", member_no}}),
      // The session in the body, or in the path's query, as the gate takes it.
      Action("/api/checkin", {{"query", member_no}, {"_zvrToken", cashier}}),
      Action("/api/checkin?_zvr_tok=" + cashier, {{"query", member_no}}),
  });
  const TCallReply imported =
      Call("POST", "/api/zevaro/sync/import", TJson{{"actions", actions}, {"_zvrToken", owner}}.dump());
  ASSERT_EQ(imported.status, 200) << imported.body;
  // All three were answered and count, but only the two with the cashier's session made a
  // check-in. The owner's session on the import request is not lent to the first action.
  EXPECT_EQ(imported.Json()["appliedCount"], 3);
  EXPECT_EQ(Checkins(owner), before + 2);

  // The relay gets the state, not a sign-in refusal.
  AnswerOnce(TJson::array({Action("/api/checkin", {{"query", member_no}})}));
  const TCallReply synced = SyncNow("ROOM1", "pass-1", owner);
  ASSERT_EQ(synced.status, 200) << synced.body;
  // The queued action has no session, so the gate refuses it and the number of check-ins stays the
  // same. It was answered all the same, which is why a second push is expected below.
  EXPECT_EQ(Checkins(owner), before + 2);
  const std::vector<TJson> pushes = Pushes();
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_TRUE(pushes[0]["state"].contains("settings")) << pushes[0]["state"].dump().substr(0, 200);
  EXPECT_FALSE(pushes[0]["state"].contains("rbacRequired"));
}

// Replays reach the server over loopback, as requests from a browser on this PC do, yet must not
// gain what such a browser may do. Both actions are answered, hence the count of 2, but neither
// the restart nor the change of staff access takes effect.
TEST_F(TeamSyncTest, AReplayedActionIsNotTakenForThePersonAtThisPc) {
  int shutdowns = 0;
  Manager().SetShutdownRequest([&shutdowns] { ++shutdowns; });
  const TJson turn_on = {{"enabled", true},
                         {"users", {{{"id", "usr-admin"}, {"name", "Admin / Owner"}, {"roleId", "admin"},
                                     {"pin", "9999"}}}}};
  const TJson actions = TJson::array({Action("/api/zevaro/restart-update", TJson::object()),
                                      Action("/api/zevaro/rbac/save", turn_on)});
  const TCallReply reply = Call("POST", "/api/zevaro/sync/import", TJson{{"actions", actions}}.dump());
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Json()["appliedCount"], 2);
  EXPECT_EQ(Config()["enabled"], false);
  EXPECT_EQ(shutdowns, 0);
  // The callback refers to a local variable, so it has to be removed before the test returns.
  Manager().SetShutdownRequest(nullptr);
}

// The stored switch and codes, and whether one automatic run should push.
struct TDueCase {
  bool enabled;
  const char* room;
  const char* passkey;
  bool pushes;
};

TEST_F(TeamSyncTest, AutomaticSyncRunsOnlyWhenOnWithUsableStoredCodes) {
  // Four characters are enough, so "abcd" passes and "abc" does not. The length is taken after
  // trimming: "  abc  " has seven characters but counts as three, and " ab " as two.
  const TDueCase cases[] = {
      {true, "ROOM1", "abcd", true},   {true, "ROOM1", "abc", false}, {true, " ab ", "abcd", false},
      {false, "ROOM1", "abcd", false}, {true, "", "", false},         {true, "ROOM1", "  abc  ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " / " + c.passkey + (c.enabled ? " on" : " off"));
    // Written straight into the settings, because the sync route would turn down codes that are
    // too short and never store them.
    StoreIntegrations({{"cloudSyncEnabled", c.enabled}, {"syncRoomCode", c.room}, {"syncPasskey", c.passkey}});
    const std::size_t before = Pushes().size();
    RunAutomaticTeamSync(Manager());
    // The relay's queue is empty here, so a run that goes ahead makes one push and no confirming
    // one.
    EXPECT_EQ(Pushes().size(), before + (c.pushes ? 1 : 0));
  }
  StoreIntegrations({{"cloudSyncEnabled", "true"}, {"syncRoomCode", "ROOM1"}, {"syncPasskey", "abcd"}});
  const std::size_t before = Pushes().size();
  RunAutomaticTeamSync(Manager());
  EXPECT_EQ(Pushes().size(), before) << "a flag stored as text is off";
}

}  // namespace
