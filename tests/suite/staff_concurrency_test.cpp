// Many desks at once: sign-ins, gate checks, audit events and saves from several threads must neither race
// nor lose the staff document. Run under ThreadSanitizer in CI.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "suite_server_fixture.h"

namespace {

using StaffConcurrencyTest = SuiteServerTest;

TEST_F(StaffConcurrencyTest, ConcurrentRequestsKeepTheStaffDocumentWhole) {
  const std::string owner = TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  const TJson users = Config(owner)["users"];
  const std::string cashier_body = TJson{{"_zvrToken", cashier}}.dump();

  std::atomic<int> unexpected{0};
  std::atomic<std::size_t> audit_entries{2};  // the save that turned staff access on, the cashier's sign-in
  auto expect = [&unexpected](bool ok) {
    if (!ok) ++unexpected;
  };
  std::vector<std::thread> desks;
  for (int desk = 0; desk < 4; ++desk) {
    desks.emplace_back([&, desk] {
      for (int i = 0; i < 20; ++i) {
        switch ((desk + i) % 6) {
          case 0: expect(Call("POST", "/api/checkin", cashier_body).PassedGate()); break;
          case 1: expect(Call("POST", "/api/settings", cashier_body).status == 403); break;
          case 2: expect(Call("GET", "/api/state").status == 401); break;
          case 3: {
            const TJson event = {{"_zvrToken", owner}, {"token", owner}, {"event", "desk " + std::to_string(desk)}};
            expect(Call("POST", "/api/zevaro/rbac/audit", event.dump()).status == 200);
            ++audit_entries;
            break;
          }
          case 4: expect(Call("GET", "/api/zevaro/rbac/config?_zvr_tok=" + owner).status == 200); break;
          case 5: {
            const TJson save = {{"token", owner}, {"users", users}, {"auditNote", "desk save"}};
            expect(Call("POST", "/api/zevaro/rbac/save", save.dump()).status == 200);
            ++audit_entries;
            break;
          }
        }
      }
    });
  }
  // Sign-ins and sign-outs change the session table while the desks read it.
  desks.emplace_back([&] {
    for (int i = 0; i < 3; ++i) {
      const TCallReply login = Call("POST", "/api/zevaro/rbac/login", R"({"username":"view.bob","pin":"3333"})");
      expect(login.status == 200);
      const TJson logout = {{"token", login.Json().value("token", "")}};
      expect(Call("POST", "/api/zevaro/rbac/logout", logout.dump()).status == 200);
      audit_entries += 2;
    }
  });
  for (auto& desk : desks) desk.join();

  EXPECT_EQ(unexpected.load(), 0);
  const TJson stored = StoredDocument();
  EXPECT_EQ(stored["users"].size(), users.size());
  // Every load-modify-save ran whole: no audit entry was lost to another desk's write.
  EXPECT_EQ(stored["auditLog"].size(), std::min<std::size_t>(audit_entries.load(), 100));
  SignIn("desk.amy", "2222");
}

}  // namespace
