// Many desks at once: sign-ins, gate checks, audit events and saves from several threads must neither race
// nor lose the staff document. Run under ThreadSanitizer in CI.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "suite/gateway/pin_hash.h"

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

// A save with a wrong admin PIN needs no session, so anyone may keep the server hashing PINs. While one such
// hash is held open, the gate, the club route behind it, the staff configuration and an audit event (which
// takes the manager's lock) must all still be answered.
TEST_F(StaffConcurrencyTest, APinBeingHashedHoldsUpNoOtherRequest) {
  TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");

  std::promise<void> hashing;
  std::promise<void> others_answered;
  std::shared_future<void> others_answered_future = others_answered.get_future().share();
  std::atomic<bool> first{true};
  std::atomic<bool> held_until_answered{false};
  SetPinDerivationObserver([&, others_answered_future] {
    if (!first.exchange(false)) return;
    hashing.set_value();
    held_until_answered = others_answered_future.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  });

  std::thread save([&] {
    const TCallReply reply = Call("POST", "/api/zevaro/rbac/save", R"({"adminPin":"9999","enabled":false})");
    EXPECT_EQ(reply.status, 403) << reply.body;
  });
  hashing.get_future().wait();
  EXPECT_EQ(Call("GET", "/api/state?_zvr_tok=" + cashier).status, 200);
  EXPECT_TRUE(Call("POST", "/api/checkin", TJson{{"_zvrToken", cashier}, {"query", "nobody"}}.dump()).PassedGate());
  EXPECT_EQ(Call("GET", "/api/zevaro/rbac/config?_zvr_tok=" + cashier).status, 200);
  const TJson event = {{"_zvrToken", cashier}, {"token", cashier}, {"event", "Opened the till"}};
  EXPECT_EQ(Call("POST", "/api/zevaro/rbac/audit", event.dump()).status, 200);
  others_answered.set_value();
  save.join();
  SetPinDerivationObserver(nullptr);
  EXPECT_TRUE(held_until_answered) << "a request waited for the PIN hash";
}

// PINs are hashed outside every lock, so guesses sent all at once are all being hashed together; they must
// still not get more tries in than the lockout allows.
TEST_F(StaffConcurrencyTest, GuessesSentAllAtOnceGetNoMoreTriesThanTheLockoutAllows) {
  TurnOnWithStaff();
  constexpr int kGuesses = 12;
  std::atomic<int> wrong{0};
  std::atomic<int> locked{0};
  std::vector<std::thread> guesses;
  for (int i = 0; i < kGuesses; ++i) {
    guesses.emplace_back([&, i] {
      const TJson body = {{"username", "desk.amy"}, {"pin", std::to_string(1000 + i)}};
      const int status = Call("POST", "/api/zevaro/rbac/login", body.dump()).status;
      if (status == 401) ++wrong;
      if (status == 429) ++locked;
    });
  }
  for (auto& guess : guesses) guess.join();
  EXPECT_EQ(wrong.load() + locked.load(), kGuesses);
  EXPECT_LE(wrong.load(), 5) << "more PINs were tried than the lockout allows";
  EXPECT_EQ(Post("/api/zevaro/rbac/login", {{"username", "desk.amy"}, {"pin", "2222"}}, 429)["error"],
            "Too many incorrect PIN attempts. Try again in a few minutes.");
}

}  // namespace
