// Refusals before the frame: requests addressed to another host name (DNS rebinding), writes from pages of
// another origin, bodies over their route's size limit, and bodies no route reads.
#include "api/request_guard.h"
#include "platform/machine_name.h"
#include "api_fixture.h"
#include "raw_connection.h"

namespace {

using RequestGuard = ApiTest;

constexpr size_t kMiB = size_t{1} << 20;

struct THostCase {
  std::string host;
  int expected_status;
};

TEST_F(RequestGuard, AcceptsOnlyHostsThatNameThisMachine) {
  const std::string port = std::to_string(Port());
  const std::string machine = ReadMachineName();
  ASSERT_FALSE(machine.empty());
  const THostCase cases[] = {
      {"127.0.0.1:" + port, 200},  {"localhost:" + port, 200},    {"LOCALHOST", 200},
      {"[::1]:" + port, 200},      {"192.168.1.20:" + port, 200}, {"10.0.0.7", 200},
      {machine + ":" + port, 200}, {machine + ".:" + port, 200},  {"evil.example.com:" + port, 403},
      {"evil.example.com", 403},   {"localhost.evil.com", 403},   {"127.0.0.1.nip.io:" + port, 403},
      {"[::1", 403},               {"", 403},
  };
  for (const auto& test : cases) {
    const auto reply = Get("/api/state", {{"Host", test.host}});
    ASSERT_TRUE(reply) << test.host;
    EXPECT_EQ(reply->status, test.expected_status) << "Host: " << test.host;
    if (test.expected_status == 403) {
      const Json envelope = BodyJson(reply);
      EXPECT_EQ(KeysOf(envelope), (std::vector<std::string>{"ok", "error"}));
      EXPECT_EQ(reply->get_header_value("Connection"), "close");
    }
  }
}

TEST_F(RequestGuard, RefusesWritesFromPagesOfAnotherOrigin) {
  const std::string own = "http://127.0.0.1:" + std::to_string(Port());
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  const std::string body = Json{{"full_name", "Ann"}, {"plan_id", plan}}.dump();

  for (const char* origin : {"http://evil.example.com", "null", "https://127.0.0.1", "http://localhost:1"}) {
    const auto refused = Post("/api/member", body, {{"Origin", origin}});
    ASSERT_TRUE(refused) << origin;
    EXPECT_EQ(refused->status, 403) << origin;
    EXPECT_EQ(BodyJson(refused)["ok"], false);
  }
  EXPECT_EQ(State()["members"].size(), 0u);

  // The desk's own page, and a client that sends no Origin at all, may write.
  const auto own_page = Post("/api/member", body, {{"Origin", own}});
  ASSERT_TRUE(own_page);
  EXPECT_EQ(own_page->status, 200);
  const auto no_origin = Post("/api/member", body);
  ASSERT_TRUE(no_origin);
  EXPECT_EQ(no_origin->status, 200);
  // Reads are not refused for their Origin.
  const auto read = Get("/api/state", {{"Origin", "http://evil.example.com"}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
}

TEST_F(RequestGuard, BodiesOverTheLimitAre413BeforeAnythingIsWritten) {
  // A declared length over the limit is refused before a byte of the body is sent.
  const std::string answer = RawExchange(
      Port(), "POST /api/member HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
              "Content-Length: " + std::to_string(9 * kMiB) + "\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
  EXPECT_NE(answer.find("{\"ok\":false,\"error\":\"The request is too large.\"}"), std::string::npos) << answer;

  const std::string oversized = "{\"full_name\":\"Ann\"}" + std::string(9 * kMiB, ' ');
  // Sent in chunks without a declared length: measured as it arrives, and cut off at the route's limit.
  size_t sent = 0;
  const auto chunked = Client().Post(
      "/api/member",
      [&](size_t, httplib::DataSink& sink) {
        if (sent >= oversized.size()) {
          sink.done();
          return true;
        }
        const size_t part = std::min<size_t>(kMiB, oversized.size() - sent);
        sink.write(oversized.data() + sent, part);
        sent += part;
        return true;
      },
      "application/json");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);
  EXPECT_EQ(BodyJson(chunked)["ok"], false);
  EXPECT_EQ(State()["members"].size(), 0u);
}

struct TLimitCase {
  const char* path;
  size_t limit;  // the largest body the route reads
};

TEST_F(RequestGuard, EachRouteReadsABodyUpToItsOwnLimit) {
  // A desk form is small; the settings carry a logo; the staff document holds every user.
  const TLimitCase cases[] = {
      {"/api/member", 64 << 10}, {"/api/checkin", 64 << 10}, {"/api/settings", 8 * kMiB},
      {"/api/zevaro/rbac/save", kMiB}, {"/api/member-photo", kMiB}, {"/api/member-update", 64 << 10},
  };
  for (const auto& test : cases) {
    // Blanks after an empty object: read whole, then refused or accepted by the route itself.
    const auto fits = Post(test.path, "{}" + std::string(test.limit - 2, ' '));
    ASSERT_TRUE(fits) << test.path;
    EXPECT_NE(fits->status, 413) << test.path;
    const auto over = Post(test.path, "{}" + std::string(test.limit - 1, ' '));
    ASSERT_TRUE(over) << test.path;
    EXPECT_EQ(over->status, 413) << test.path;
    EXPECT_EQ(over->body, R"({"ok":false,"error":"The request is too large."})") << test.path;
  }
  EXPECT_EQ(State()["members"].size(), 0u);
}

TEST_F(RequestGuard, APathNoRouteServesIsAnsweredWithoutWaitingForItsBody) {
  EXPECT_FALSE(RouteBodyLimit("POST", "/api/nothing"));
  EXPECT_FALSE(RouteBodyLimit("GET", "/"));
  // Only part of the declared body is ever sent: an answer that waited for the rest would never come.
  // Under "/api/" the staff gate may need a form's worth of body (a session token), so only a larger one
  // is refused at once there.
  struct TUnreadCase {
    const char* path;
    size_t declared;
    int status;
  };
  const TUnreadCase cases[] = {
      {"/api/nothing", 600'000'000, 413},   {"/api/zevaro/no-such-thing", kNoRouteBodyLimit + 1, 413},
      {"/index.html", 600'000'000, 413},    {"/index.html", kNoRouteBodyLimit + 1, 413},
      {"/index.html", kNoRouteBodyLimit, 404}, {"/nothing/here", 1000, 404},
  };
  for (const auto& test : cases) {
    TRawConnection connection(Port());
    ASSERT_TRUE(connection.Send("POST " + std::string(test.path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                std::to_string(test.declared) + "\r\n\r\n{\"a\":"));
    const std::string answer = connection.ReadToEnd(std::chrono::seconds(20));
    EXPECT_EQ(StatusOf(answer), test.status) << test.path << " declaring " << test.declared << ": " << answer;
    EXPECT_EQ(BodyOf(answer).rfind("{\"ok\":false,\"error\":", 0), 0u) << answer;
  }
  // A form's worth sent in full to an API path no route has: the no-route answer.
  const auto small = Post("/api/nothing", "{}" + std::string(kNoRouteBodyLimit - 2, ' '));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 404);
}

}  // namespace
