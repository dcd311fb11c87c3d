/*
 * Starts a complete program server for each test and talks to it over HTTP as a client would.
 * SetUp builds the store and the server thread and waits for the port; TearDown destroys them
 * while the temporary folder still exists. Requests all pass through Call, with Post, Config,
 * SignIn and TurnOnWithStaff layered on top. Session tokens are handed back and not remembered, so
 * a test must pass one on itself.
 */
#include "suite_server_fixture.h"

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "api/gym_fit_api_thread.h"
#include "store/gym_fit_db.h"

namespace {

// Spread the test processes that ctest runs side by side over the port range; the server's bind loop
// moves past any port that is taken anyway.
int FirstPortForThisProcess() { return 20000 + static_cast<int>(getpid() % 2000) * 16; }

}  // namespace

// The real program server: club store, request frame, suite dispatcher and manager, on 127.0.0.1.
struct SuiteServerTest::TServer {
  explicit TServer(const std::filesystem::path& dir)
      : db((dir / "data" / "gym_fit.sqlite3").string()),
        api(db, FirstPortForThisProcess(), "127.0.0.1", dir.string()) {
    api.Start();
    // An exception from SetUp makes GoogleTest fail the test and skip its body, so no test runs
    // against a null server_.
    if (!api.WaitUntilBound(std::chrono::seconds(10))) throw std::runtime_error("the test server did not bind");
  }
  // The store is declared before the thread that is built from it, so it is constructed first and
  // destroyed last.
  TGymFitDB db;
  TGymFitApiThread api;
};

// Both are defined here because unique_ptr needs the complete TServer to delete it, and the header
// only declares that type.
SuiteServerTest::SuiteServerTest() = default;
SuiteServerTest::~SuiteServerTest() = default;

TJson TCallReply::Json() const {
  // With exceptions switched off, bad JSON gives a discarded value, and the failure can show the
  // body.
  TJson parsed = TJson::parse(body, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << body;
  return parsed;
}

bool TCallReply::PassedGate() const {
  if (status == 401 || status == 403) return false;
  // A refusal can also arrive under another status, so the body is searched for the gate's keys. A
  // 404 counts as having passed.
  return body.find("\"rbacRequired\"") == std::string::npos && body.find("\"rbacDenied\"") == std::string::npos;
}

int SuiteServerTest::ServerPort() const { return server_->api.Port(); }

TZevaroManager& SuiteServerTest::Manager() { return server_->api.Manager(); }

TGymFitDB& SuiteServerTest::Db() { return server_->db; }

void SuiteServerTest::SetUp() { server_ = std::make_unique<TServer>(dir_.Path()); }

void SuiteServerTest::TearDown() { server_.reset(); }

TCallReply SuiteServerTest::Call(const std::string& method, const std::string& target, const std::string& body) {
  // A client per call, so that tests may call from several threads at once.
  httplib::Client client("127.0.0.1", server_->api.Port());
  client.set_read_timeout(std::chrono::seconds(60));
  httplib::Request request;
  request.method = method;
  request.path = target;
  request.body = body;
  if (!body.empty()) request.set_header("Content-Type", "application/json");
  const httplib::Result result = client.send(request);
  // An HTTP error status is still a result; only a failed exchange lands here. No real status is
  // -1, so the caller's status check fails as well.
  if (!result) {
    ADD_FAILURE() << method << " " << target << ": no reply (" << httplib::to_string(result.error()) << ")";
    return {-1, "", ""};
  }
  return {result->status, result->get_header_value("Content-Type"), result->body};
}

TJson SuiteServerTest::Post(const std::string& target, const TJson& body, int expected_status) {
  const TCallReply reply = Call("POST", target, body.dump());
  EXPECT_EQ(reply.status, expected_status) << target << " " << reply.body;
  return reply.Json();
}

TJson SuiteServerTest::Config(const std::string& token) {
  const TCallReply reply = Call("GET", "/api/zevaro/rbac/config" + (token.empty() ? "" : "?_zvr_tok=" + token));
  EXPECT_EQ(reply.status, 200);
  return reply.Json();
}

std::string SuiteServerTest::SignIn(const std::string& key, const std::string& pin) {
  const TJson reply = Post("/api/zevaro/rbac/login", {{"username", key}, {"pin", pin}});
  return reply.value("token", "");
}

std::string SuiteServerTest::TurnOnWithStaff() {
  TJson users = TJson::array();
  users.push_back({{"id", "usr-admin"}, {"name", "Admin / Owner"}, {"username", "admin"}, {"roleId", "admin"},
                   {"active", true}, {"pin", kAdminPin}});
  for (const auto& seed : kStaffSeeds) {
    users.push_back({{"id", seed.id}, {"name", seed.username}, {"username", seed.username},
                     {"roleId", seed.role_id}, {"active", true}, {"pin", seed.pin}});
  }
  // No token is sent, so this works only while staff access is still off.
  const TJson reply = Post("/api/zevaro/rbac/save", {{"enabled", true}, {"users", users}});
  EXPECT_EQ(reply.value("enabled", false), true) << reply.dump();
  return reply.value("token", "");
}

TJson SuiteServerTest::StoredDocument() const {
  auto stored = LoadJsonObjectFile(dir_.Path() / "data" / "zevaro_rbac.json");
  EXPECT_TRUE(stored.has_value());
  // The empty object lets the caller carry on after a recorded failure without reading an empty
  // optional.
  return stored.value_or(TJson::object());
}
