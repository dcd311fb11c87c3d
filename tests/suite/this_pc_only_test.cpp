// Two things only the person at the front-desk PC may do while staff access is off, since nobody can sign
// in yet: stop the program, and turn staff access on (which would otherwise let any device on the club's
// network lock the desk out with an administrator PIN of its own). The peer's address decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "suite/gateway/dispatcher.h"
#include "suite/gateway/rbac_document.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

struct TPeerCase {
  const char* address;
  bool this_pc;
};

constexpr TPeerCase kPeers[] = {
    {"192.168.1.50", false},        {"10.0.0.7", false},  {"", false},
    {"172.16.0.1", false},          {"128.0.0.1", false}, {"not an address", false},
    {"::ffff:192.168.1.50", false}, {"fe80::1", false},   {"127.0.0.1", true},
    {"127.10.20.30", true},         {"::1", true},        {"::ffff:127.0.0.1", true},
};

TJson Envelope(const char* message) { return {{"ok", false}, {"rbacDenied", true}, {"error", message}}; }

// A suite manager on a fresh program folder, answering through the dispatcher as the server would.
class TDesk {
 public:
  TSuiteReply Dispatch(const char* method, const char* path, const std::string& body, const char* address) {
    TSuiteReply reply;
    EXPECT_TRUE(DispatchSuiteRequest(manager_, {method, path, "", body, address}, reply));
    return reply;
  }
  TZevaroManager& Manager() { return manager_; }

 private:
  TTempDir dir_;
  TZevaroManager manager_{"zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027};
};

TEST(ThisPcOnly, RestartingAndFirstTurningStaffAccessOnNeedThisPcWhileNobodyCanSignIn) {
  const std::string turn_on =
      TJson{{"enabled", true},
            {"users", {{{"id", "usr-admin"}, {"name", "Admin / Owner"}, {"roleId", "admin"}, {"pin", "1234"}}}}}
          .dump();
  for (const auto& peer : kPeers) {
    SCOPED_TRACE(std::string("peer \"") + peer.address + "\"");
    TDesk desk;
    int shutdowns = 0;
    desk.Manager().SetShutdownRequest([&shutdowns] { ++shutdowns; });

    TSuiteReply restart = desk.Dispatch("POST", "/api/zevaro/restart-update", "", peer.address);
    EXPECT_EQ(shutdowns, 0) << "never before the reply has been sent";
    if (peer.this_pc) {
      EXPECT_EQ(restart.status, 200);
      EXPECT_EQ(restart.body, R"({"ok":true,"restarting":true})");
      ASSERT_TRUE(restart.after_reply);
      restart.after_reply();
      EXPECT_EQ(shutdowns, 1);
    } else {
      EXPECT_EQ(restart.status, 403);
      EXPECT_EQ(restart.body, Envelope("This action is only available on the front-desk PC.").dump());
      EXPECT_FALSE(restart.after_reply);
    }

    const TSuiteReply save = desk.Dispatch("POST", "/api/zevaro/rbac/save", turn_on, peer.address);
    const auto stored = StoredStaffAccess(desk.Manager());
    if (peer.this_pc) {
      EXPECT_EQ(save.status, 200) << save.body;
      ASSERT_TRUE(stored);
      EXPECT_TRUE(StaffAccessEnabled(*stored));
    } else {
      EXPECT_EQ(save.status, 403);
      EXPECT_EQ(save.body, Envelope("Staff access can only be turned on from the front-desk PC.").dump());
      EXPECT_FALSE(stored) << "nothing is saved";
    }
  }
}

TEST(ThisPcOnly, OtherSavesFromAnotherComputerGoOnAsBefore) {
  TDesk desk;
  // While off, a save that leaves staff access off is anyone's, as every other request is.
  const TJson rename = {{"users", {{{"id", "usr-admin"}, {"name", "Head Coach"}, {"roleId", "admin"}}}}};
  EXPECT_EQ(desk.Dispatch("POST", "/api/zevaro/rbac/save", rename.dump(), "192.168.1.50").status, 200);
  EXPECT_EQ(LoadStaffAccess(desk.Manager())["users"][0]["name"], "Head Coach");

  TJson turn_on = rename;
  turn_on["enabled"] = true;
  turn_on["users"][0]["pin"] = "1234";
  const TSuiteReply on = desk.Dispatch("POST", "/api/zevaro/rbac/save", turn_on.dump(), "127.0.0.1");
  ASSERT_EQ(on.status, 200) << on.body;
  const std::string token = TJson::parse(on.body)["token"];

  // Once on, the administrator may keep it on (or change anything else) from a tablet at the door.
  const TJson from_tablet = {{"token", token}, {"enabled", true}, {"autoLockMinutes", 5}};
  const TSuiteReply kept = desk.Dispatch("POST", "/api/zevaro/rbac/save", from_tablet.dump(), "192.168.1.50");
  EXPECT_EQ(kept.status, 200) << kept.body;
  EXPECT_EQ(LoadStaffAccess(desk.Manager())["autoLockMinutes"], 5);
  const std::string signed_in = TJson{{"_zvrToken", token}}.dump();
  EXPECT_EQ(desk.Dispatch("POST", "/api/zevaro/restart-update", signed_in, "192.168.1.50").status, 200);
}

}  // namespace
