// Refusals before the frame: requests addressed to another host name (DNS rebinding), writes from pages of
// another origin, and bodies over their route's size limit.
#include "api/request_guard.h"
#include "platform/machine_name.h"
#include "api_fixture.h"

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
  EXPECT_NE(answer.find("{\"ok\":false,\"error\":"), std::string::npos) << answer;

  const std::string oversized = "{\"full_name\":\"Ann\"}" + std::string(9 * kMiB, ' ');
  // Sent in chunks without a declared length: measured once received.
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

  // A body just under the limit is read as usual.
  const auto fits = Post("/api/member", "{}" + std::string(7 * kMiB, ' '));
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->status, 400);
}

TEST_F(RequestGuard, TheBackupRestoreRouteTakesLargeUploads) {
  EXPECT_EQ(BodyLimitFor("/api/zevaro/backup/restore"), kLargestBodyLimit);
  EXPECT_GE(kLargestBodyLimit, 512 * kMiB);
  EXPECT_LT(BodyLimitFor("/api/member"), kLargestBodyLimit);
  // Over the other routes' limit, it passes the size check (and, without suite services yet, reaches no route).
  const auto upload = Post("/api/zevaro/backup/restore", "{}" + std::string(9 * kMiB, ' '));
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->status, 404);
}

}  // namespace
