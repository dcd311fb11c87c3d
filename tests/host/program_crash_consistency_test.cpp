// The real executable killed outright in the middle of a busy desk: after a restart every answered
// registration, sale and walk-in is whole, and nothing unanswered left half of itself behind.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/program_fixture.h"

namespace {

using Json = nlohmann::json;

constexpr std::chrono::milliseconds kExitTimeout{20000};
constexpr int kInitialStock = 1'000'000;
// Bounds on the load: the kill comes once this many operations were answered, or at the deadline.
constexpr int kAnsweredBeforeKill = 150;
constexpr std::chrono::seconds kLoadDeadline{60};
constexpr int kMostRequestsPerClient = 5000;

// What the program answered for one operation.
struct TAnswered {
  std::string receipt_no;
  std::string member_no;  // registrations only
};

// One client thread: sends request(i) one after another until told to stop, keeping what was answered
// with a receipt number.
class TDeskClient {
 public:
  TDeskClient(std::string url, std::string path, std::function<std::string(int)> body,
              std::atomic<bool>& stop, std::atomic<int>& answered)
      : thread_([this, url, path, body, &stop, &answered] {
          for (int i = 0; i < kMostRequestsPerClient && !stop.load(); ++i) {
            const THttpAnswer answer = HttpPost(url, path, body(i));
            if (answer.status != 200) continue;  // refused or cut off by the kill
            const Json reply = Json::parse(answer.body, nullptr, false);
            if (!reply.is_object() || !reply.contains("receipt_no")) continue;
            TAnswered done{reply["receipt_no"].get<std::string>(), ""};
            if (reply.contains("member")) done.member_no = reply["member"]["member_no"].get<std::string>();
            answers_.push_back(done);
            ++answered;
          }
        }) {}
  void Join() { thread_.join(); }
  const std::vector<TAnswered>& Answers() const { return answers_; }

 private:
  std::vector<TAnswered> answers_;
  std::thread thread_;
};

int Count(SQLite::Database& db, const std::string& sql, const std::string& text = "") {
  SQLite::Statement query(db, sql);
  if (!text.empty()) query.bind(1, text);
  query.executeStep();
  return query.getColumn(0).getInt();
}

TEST_F(ProgramTest, KilledMidDeskKeepsEveryAnsweredOperationWholeAndNoHalfOne) {
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  ASSERT_FALSE(url.empty());
  ASSERT_EQ(HttpPost(url, "api/plan", R"({"name":"Monthly","category":"Membership","duration_days":30,"price":3000})")
                .status,
            200);
  ASSERT_EQ(HttpPost(url, "api/plan",
                     R"({"name":"Whey","category":"Supplement","duration_days":0,"price":4500,"stock_qty":)" +
                         std::to_string(kInitialStock) + "}")
                .status,
            200);

  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::unique_ptr<TDeskClient>> registrations;
  std::vector<std::unique_ptr<TDeskClient>> sales;
  std::vector<std::unique_ptr<TDeskClient>> walk_ins;
  for (int client = 0; client < 2; ++client) {
    const std::string tag = std::to_string(client) + "-";
    registrations.push_back(std::make_unique<TDeskClient>(
        url, "api/member",
        [tag](int i) {
          return Json{{"full_name", "Member " + tag + std::to_string(i)}, {"phone", "0700"}, {"plan_id", 1},
                      {"payment_method", "Cash"}}
              .dump();
        },
        stop, answered));
    sales.push_back(std::make_unique<TDeskClient>(
        url, "api/supplement-sale",
        [tag](int i) {
          return Json{{"plan_id", 2}, {"qty", 1 + i % 3}, {"member_name", "Buyer " + tag + std::to_string(i)}}.dump();
        },
        stop, answered));
    walk_ins.push_back(std::make_unique<TDeskClient>(
        url, "api/checkin",
        [tag](int i) { return Json{{"walk_in", true}, {"guest_name", "Guest " + tag + std::to_string(i)}}.dump(); },
        stop, answered));
  }
  const auto deadline = std::chrono::steady_clock::now() + kLoadDeadline;
  while (answered.load() < kAnsweredBeforeKill && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  program->Signal(SIGKILL);
  program->WaitForExit(kExitTimeout);
  stop = true;
  for (auto* group : {&registrations, &sales, &walk_ins}) {
    for (auto& client : *group) client->Join();
  }
  ASSERT_GE(answered.load(), kAnsweredBeforeKill) << "the desk did not get busy before the deadline";
  for (auto* group : {&registrations, &sales, &walk_ins}) {
    std::size_t group_answers = 0;
    for (auto& client : *group) group_answers += client->Answers().size();
    EXPECT_GT(group_answers, 0u) << "one kind of operation was never answered";
  }

  // A restart on the same folder opens the data the killed copy left and shuts down in order.
  auto restarted = Start({"--headless"});
  ASSERT_FALSE(WaitForListening(*restarted).empty()) << restarted->Stderr();
  restarted->Signal(SIGTERM);
  ASSERT_EQ(restarted->WaitForExit(kExitTimeout), 0) << restarted->Stderr();

  SQLite::Database db(DatabasePath().string(), SQLite::OPEN_READONLY);
  // Every answered operation is there with all its rows.
  for (const auto& client : registrations) {
    for (const TAnswered& done : client->Answers()) {
      EXPECT_EQ(Count(db,
                      "SELECT COUNT(*) FROM payments p JOIN members m ON m.id = p.member_id AND m.member_no = "
                      "p.member_no WHERE p.category = 'Membership' AND p.receipt_no = ?",
                      done.receipt_no),
                1)
          << done.receipt_no;
      EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM members WHERE member_no = ?", done.member_no), 1) << done.member_no;
    }
  }
  for (const auto& client : sales) {
    for (const TAnswered& done : client->Answers()) {
      EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM payments WHERE category = 'Supplement' AND receipt_no = ?",
                      done.receipt_no),
                1)
          << done.receipt_no;
    }
  }
  for (const auto& client : walk_ins) {
    for (const TAnswered& done : client->Answers()) {
      EXPECT_EQ(Count(db,
                      "SELECT COUNT(*) FROM payments p JOIN checkins c ON c.member_name = p.member_name AND "
                      "c.notes = 'Paid Day Pass (' || p.receipt_no || ')' WHERE p.receipt_no = ?",
                      done.receipt_no),
                1)
          << done.receipt_no;
    }
  }
  // Whatever else got in, answered or not, is whole: no member without the payment for the first period,
  // no stock taken without its sale, no day pass without its log row and no log row without its pass.
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM members m WHERE NOT EXISTS (SELECT 1 FROM payments p WHERE "
                      "p.member_id = m.id AND p.category = 'Membership')"),
            0);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM payments p WHERE p.category = 'Membership' AND NOT EXISTS (SELECT 1 "
                      "FROM members m WHERE m.id = p.member_id)"),
            0);
  const int units_sold = Count(db, "SELECT COALESCE(SUM(CASE WHEN item_name = 'Whey' THEN 1 ELSE "
                                   "CAST(item_name AS INTEGER) END), 0) FROM payments WHERE category = 'Supplement'");
  EXPECT_EQ(Count(db, "SELECT stock_qty FROM plans WHERE id = 2"), kInitialStock - units_sold);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM payments p WHERE p.category = 'Day Pass' AND NOT EXISTS (SELECT 1 "
                      "FROM checkins c WHERE c.notes = 'Paid Day Pass (' || p.receipt_no || ')')"),
            0);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM checkins c WHERE c.method = 'Walk-In' AND NOT EXISTS (SELECT 1 FROM "
                      "payments p WHERE c.notes = 'Paid Day Pass (' || p.receipt_no || ')')"),
            0);
}

}  // namespace
