// The test notification, business profile and customer routes over HTTP against the real server, with a
// stand-in notify-send as the only program on PATH.
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_notifier.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

// Sends notification, business profile and customer requests to a running server and compares
// replies, often byte for byte, with the JSON files in the data folder. Tests set up state by
// writing those files directly or by earlier requests, then read them back through the helpers
// here, so a good reply alone does not count as proof of a save. The table tests run their rows in
// order against one server, which makes leftovers from an earlier row matter. The notifier member
// controls whether a desktop notification can be delivered and records what it was given.
class SuiteDataRoutesTest : public SuiteServerTest {
 protected:
  std::filesystem::path DataFile(const char* name) const { return AppDir() / "data" / name; }
  void WriteDataFile(const char* name, const std::string& text) const {
    std::filesystem::create_directories(AppDir() / "data");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next request is sent.
    std::ofstream(DataFile(name), std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so two reads of a missing file compare
  // equal.
  std::string DataFileBytes(const char* name) const {
    std::ifstream in(DataFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  TJson Notifications() const { return LoadJsonArrayFile(DataFile("zevaro_notifications.json")); }
  TJson StoredCustomers() const { return LoadJsonArrayFile(DataFile("zevaro_customers.json")); }
  static std::vector<std::string> Ids(const TJson& customers) {
    std::vector<std::string> ids;
    // Keeps one mark per element: "-" for something that is not an object, "?" for an object
    // without an id. An empty id stays empty, so expected lists can tell the three apart.
    for (const auto& customer : customers) ids.push_back(customer.is_object() ? customer.value("id", "?") : "-");
    return ids;
  }

  // Set before the server starts, and kept until it has stopped.
  TFakeNotifier notifier_;
};

// A raw piece of the reply, joined to its start in the test, so key order and spacing are checked
// too.
constexpr const char* kDelivered = R"("osDelivered":true,"message":"Notification logged and dispatched to OS notification center.")";
constexpr const char* kInAppOnly = R"("osDelivered":false,"message":"Notification logged in app alert center.")";

struct TNotifyCase {
  const char* label;
  // Null writes nothing, so settings left by an earlier row stay in force.
  const char* settings;  // the integrations file; null: none
  const char* body;
  bool notifier_present;
  const char* answer_tail;
  bool logged;
};

TEST_F(SuiteDataRoutesTest, TheNotifyRouteLogsAndAnswersWhetherTheDesktopShowedIt) {
  // Row order matters. The first two rows run before any settings file exists and so show the
  // default, which is enabled. The last one runs under the enabled settings of the row before it,
  // with force set, so only its blank body can explain why nothing is logged.
  const TNotifyCase cases[] = {
      {"defaults", nullptr, "{}", true, kDelivered, true},
      {"not JSON", nullptr, "<not json>", true, kDelivered, true},
      {"disabled", R"({"notificationsEnabled":false})", R"({"title":"T"})", true, kInAppOnly, true},
      {"disabled, forced", R"({"notificationsEnabled":false})", R"({"force":true})", true, kDelivered, true},
      {"force must be a JSON flag", R"({"notificationsEnabled":false})", R"({"force":"true"})", true, kInAppOnly, true},
      {"enabled, notifier missing", R"({"notificationsEnabled":true})", R"({"body":"x"})", false, kInAppOnly, true},
      {"empty body", nullptr, R"({"body":"  ","force":true})", true, kInAppOnly, false},
  };
  // Counts over all rows, since the log is never cleared: it reaches 6 after the sixth row and
  // must still be 6 after the blank one.
  std::size_t logged = 0;
  for (const auto& c : cases) {
    if (c.settings != nullptr) WriteDataFile("zevaro_integrations.json", c.settings);
    if (c.notifier_present) {
      notifier_.Install(0);
    } else {
      notifier_.Remove();
    }
    const TCallReply reply = Call("POST", "/api/zevaro/notify", c.body);
    EXPECT_EQ(reply.status, 200) << c.label;
    EXPECT_EQ(reply.body, std::string("{\"ok\":true,") + c.answer_tail + "}") << c.label;
    if (c.logged) ++logged;
    EXPECT_EQ(Notifications().size(), logged) << c.label;
  }
}

TEST_F(SuiteDataRoutesTest, ATestNotificationTakesItsDefaultsAndTrimmedTextsIntoTheLogAndOntoTheDesktop) {
  EXPECT_EQ(Call("POST", "/api/zevaro/notify", "{}").status, 200);
  // The newest notification comes first, which is why index 0 is read again after the second
  // request.
  TJson entry = Notifications()[0];
  EXPECT_EQ(entry["title"], "Zevaro Fit: Gym & Club");
  EXPECT_EQ(entry["body"], "Desktop & mobile notification channel active.");
  EXPECT_EQ(entry["kind"], "info");

  // Contains both kinds of quote, which would be changed or split if the title passed through a
  // shell command line.
  const std::string title = R"(Amy's "renewal")";
  const TJson body = {{"title", "  " + title + "  "}, {"body", " Due today "}, {"kind", " update "}};
  EXPECT_EQ(Call("POST", "/api/zevaro/notify", body.dump()).status, 200);
  entry = Notifications()[0];
  EXPECT_EQ(entry["title"], title);
  EXPECT_EQ(entry["body"], "Due today");
  EXPECT_EQ(entry["kind"], "update");
  bool shown = false;
  // The earlier request with default texts reached the notifier as well, so all recorded calls are
  // searched rather than one fixed position.
  for (const auto& call : notifier_.Calls()) {
    // The "--" ends the options, so a title that begins with a dash is still taken as text.
    shown = shown || call == std::vector<std::string>{"--app-name=Zevaro Fit: Gym & Club", "--", title, "Due today"};
  }
  EXPECT_TRUE(shown) << "the title reached notify-send unchanged as one argument";
}

TEST_F(SuiteDataRoutesTest, TheBusinessProfileIsSavedAsTrimmedTextsAndReadBack) {
  EXPECT_EQ(Call("GET", "/api/zevaro/business-profile").body, R"({"ok":true,"profile":{}})");
  // The number 16 is not a text, so it is stored as an empty string instead of being converted or
  // refused.
  EXPECT_EQ(Call("POST", "/api/zevaro/business-profile", R"({"name":"  Gym ","vat":16})").body,
            R"({"ok":true,"profile":{"name":"Gym","vat":""},"message":"Business details & Tax PIN saved."})");
  // A body that is not an object changes nothing, yet still answers ok with the profile already
  // stored.
  EXPECT_EQ(Call("POST", "/api/zevaro/business-profile", R"(["not","an","object"])").body,
            R"({"ok":true,"profile":{"name":"Gym","vat":""},"message":"Business details & Tax PIN saved."})");
  const TCallReply read = Call("GET", "/api/zevaro/business-profile");
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, R"({"ok":true,"profile":{"name":"Gym","vat":""}})");
}

TEST_F(SuiteDataRoutesTest, ACustomerSaveAnswersTheCustomerTheListAndTheMessage) {
  const TJson saved = Post("/api/zevaro/customers", {{"name", " Amy "}, {"phone", "0711"}, {"kraPin", "p051234567x"}});
  std::vector<std::string> keys;
  for (const auto& [key, value] : saved.items()) keys.push_back(key);
  // The reply keys are compared in order, not just as a set.
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "customer", "customers", "message"}));
  EXPECT_EQ(saved["message"], "Customer saved for instant recall!");
  EXPECT_EQ(saved["customer"]["name"], "Amy");
  // The PIN was sent in lower case and is stored in upper case.
  EXPECT_EQ(saved["customer"]["kraPin"], "P051234567X");
  EXPECT_EQ(saved["customers"], TJson::array({saved["customer"]}));
  EXPECT_EQ(Call("GET", "/api/zevaro/customers").Json(), TJson({{"ok", true}, {"customers", saved["customers"]}}));

  // Raw bytes are kept instead of parsed JSON, so a rewrite that only changed the formatting would
  // show as well.
  const std::string before = DataFileBytes("zevaro_customers.json");
  // A blank name, a missing name and a body that is not JSON all end in the same refusal.
  for (const char* body : {R"({"name":"  ","phone":"0722"})", "{}", "<not json>"}) {
    const TCallReply refused = Call("POST", "/api/zevaro/customers", body);
    EXPECT_EQ(refused.status, 422) << body;
    EXPECT_EQ(refused.body, R"({"ok":false,"error":"Enter customer name."})") << body;
  }
  EXPECT_EQ(DataFileBytes("zevaro_customers.json"), before) << "a refused save leaves the file as it was";
}

struct TRemovalCase {
  const char* label;
  const char* method;
  const char* target;
  const char* body;
  // Expected in both the reply and the stored file, in stored order.
  std::vector<std::string> ids_after;
};

TEST_F(SuiteDataRoutesTest, ACustomerIsRemovedByTheQueryIdOrTheBodyIdWithDeleteOrPost) {
  // CUST-1 is a prefix of CUST-10, which catches partial matching. One id needs URL encoding, one
  // is empty, and 42 is not a customer at all.
  const char* stored = R"([{"id":"CUST-1","name":"A"},{"id":"CUST-10","name":"B"},42,
                           {"id":"CUST 2&3","name":"C"},{"id":"","name":"D"}])";
  // The number 42 is gone from every expected list, even where the id is unknown. In the encoded
  // row %20 becomes a space and %26 an ampersand, giving "CUST 2&3". Where query and body name
  // different customers, the query wins. With no id given, the empty id matches the customer whose
  // id is empty.
  const TRemovalCase cases[] = {
      {"DELETE by query", "DELETE", "/api/zevaro/customers?id=CUST-1", "", {"CUST-10", "CUST 2&3", ""}},
      {"query name in any case", "DELETE", "/api/zevaro/customers?ID=CUST-10", "", {"CUST-1", "CUST 2&3", ""}},
      {"query decoded", "DELETE", "/api/zevaro/customers?id=CUST%202%263", "", {"CUST-1", "CUST-10", ""}},
      {"query before body", "DELETE", "/api/zevaro/customers?id=CUST-1", R"({"id":"CUST-10"})",
       {"CUST-10", "CUST 2&3", ""}},
      {"DELETE by body", "DELETE", "/api/zevaro/customers", R"({"id":" CUST-10 "})", {"CUST-1", "CUST 2&3", ""}},
      {"POST action delete", "POST", "/api/zevaro/customers", R"({"action":"Delete","id":"CUST-1"})",
       {"CUST-10", "CUST 2&3", ""}},
      {"POST action delete, query id", "POST", "/api/zevaro/customers?id=CUST-10", R"({"action":"DELETE"})",
       {"CUST-1", "CUST 2&3", ""}},
      {"no id removes only those without one", "DELETE", "/api/zevaro/customers", "", {"CUST-1", "CUST-10", "CUST 2&3"}},
      {"unknown id drops only what is not a customer", "DELETE", "/api/zevaro/customers?id=CUST-9", "",
       {"CUST-1", "CUST-10", "CUST 2&3", ""}},
  };
  for (const auto& c : cases) {
    // Restored for each row, so no removal carries over to the next.
    WriteDataFile("zevaro_customers.json", stored);
    const TCallReply reply = Call(c.method, c.target, c.body);
    EXPECT_EQ(reply.status, 200) << c.label << " " << reply.body;
    const TJson answer = reply.Json();
    EXPECT_EQ(answer.size(), 2u) << c.label << ": only ok and customers";
    EXPECT_EQ(answer["ok"], true) << c.label;
    EXPECT_EQ(Ids(answer["customers"]), c.ids_after) << c.label;
    EXPECT_EQ(Ids(StoredCustomers()), c.ids_after) << c.label;
  }
}

TEST_F(SuiteDataRoutesTest, TheListSearchesByAFragmentAndOtherwiseAnswersTheStoredList) {
  WriteDataFile("zevaro_customers.json", R"([{"id":"1","name":"Amy Wanjiru","phone":"0711","email":"amy@gym.ke",
      "kraPin":"P051","nfcTag":"04AA"},"stray",{"id":"2","name":"Ben Otieno","phone":"0722","email":"ben@work.com",
      "kraPin":"A009","nfcTag":"FFEE"}])");
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {"1", "-", "2"}},         {"?q=", {"1", "-", "2"}},          {"?q=amy%20wan", {"1"}},
      {"?q=BEN%20OT", {"2"}},        {"?q=0722", {"2"}},                {"?q=%40GYM", {"1"}},
      {"?q=p05", {"1"}},             {"?q=ffee", {"2"}},                {"?q=07", {"1", "2"}},
      {"?q=nobody", {}},
  };
  for (const auto& [query, ids] : cases) {
    const TCallReply reply = Call("GET", std::string("/api/zevaro/customers") + query);
    EXPECT_EQ(reply.status, 200) << query;
    const TJson answer = reply.Json();
    EXPECT_EQ(answer.size(), 2u) << query;
    EXPECT_EQ(Ids(answer["customers"]), ids) << query;
  }
}

TEST_F(SuiteDataRoutesTest, AHugeCustomerNoteIsRefusedBeforeItIsReadAndChangesNothing) {
  Post("/api/zevaro/customers", {{"id", "CUST-1"}, {"name", "Amy"}});
  const std::string before = DataFileBytes("zevaro_customers.json");

  // The notes alone are 10,485,760 characters, and the JSON around them takes the body slightly
  // past 10 MiB.
  const std::string oversized = TJson({{"name", "Ben"}, {"notes", std::string(10 << 20, 'x')}}).dump();
  // Shared with the callback by reference, as it must remember its position from one call to the
  // next.
  std::size_t sent = 0;
  httplib::Client client("127.0.0.1", ServerPort());
  // Sent in parts without a declared length, so the server measures it as it arrives.
  const auto reply = client.Post(
      "/api/zevaro/customers",
      [&](std::size_t, httplib::DataSink& sink) {
        // Without a declared length, done() is what tells the server that the body has ended.
        if (sent >= oversized.size()) {
          sink.done();
          return true;
        }
        // Parts are 1 MiB at most. Ten full ones are followed by a short last part, and min keeps
        // that one from reading past the end of the text.
        const std::size_t part = std::min<std::size_t>(1 << 20, oversized.size() - sent);
        sink.write(oversized.data() + sent, part);
        sent += part;
        return true;
      },
      "application/json");
  // An assertion, because the lines below dereference the reply, which is empty if the connection
  // failed.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  EXPECT_EQ(reply->body, R"({"ok":false,"error":"The request is too large."})");

  EXPECT_EQ(DataFileBytes("zevaro_customers.json"), before);
  // A further request also shows that the server still answers after the refusal.
  EXPECT_EQ(Ids(Call("GET", "/api/zevaro/customers").Json()["customers"]), std::vector<std::string>{"CUST-1"});
}

TEST_F(SuiteDataRoutesTest, ConcurrentSavesAndRemovalsAllLand) {
  constexpr int kThreads = 6;
  constexpr int kSavesEach = 5;
  // Stored before any thread starts, so the removal has a customer to find.
  Post("/api/zevaro/customers", {{"id", "GONE"}, {"name", "Leaving"}});
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since the loop changes t while earlier threads are
    // still running.
    threads.emplace_back([this, t] {
      for (int i = 0; i < kSavesEach; ++i) {
        // No id is sent, so the server has to make one for each save, even when several arrive
        // together.
        Call("POST", "/api/zevaro/customers",
             TJson({{"name", "C" + std::to_string(t) + "-" + std::to_string(i)}}).dump());
      }
      // One thread removes after its own saves, while others may still be saving. A list read
      // before the removal and written after it would bring the customer back.
      if (t == 0) Call("DELETE", "/api/zevaro/customers?id=GONE");
    });
  }
  // Every request must have finished before the file is read.
  for (auto& thread : threads) thread.join();
  const std::vector<std::string> ids = Ids(StoredCustomers());
  // Six threads with five saves each leave 30 customers. A lost save would lower the count, and a
  // surviving "GONE" would raise it.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kSavesEach)) << "no save lost, the removal applied";
  // A set drops duplicates, so equal sizes mean that no two customers share an id.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "every new id is distinct";
}

}  // namespace
