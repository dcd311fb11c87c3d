/*
 * Runs a real server for each test and talks to it over loopback. SetUp pins the clock, writes the
 * interface files, opens the database, starts the server and makes the client last, because the
 * client needs the bound port. Requests go through that one client, and the JSON helpers end in
 * BodyJson, which turns a missing or malformed reply into a recorded test failure. TearDown takes
 * everything apart in the opposite order.
 */
#include "api_fixture.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

// Port 0 asks the kernel to choose, and getsockname reads the choice back in network byte order,
// hence ntohs. The probe is closed before returning so that the caller can bind the number itself.
int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

// A failed connect or a short send gives an empty answer. Reading ends only when recv returns 0 or
// an error, so the request must lead the server to close the connection, or the call goes on
// waiting.
std::string RawExchange(int port, const std::string& request) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(connection, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(connection, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(got));
  }
  close(connection);
  return answer;
}

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

void ApiTest::SetUp() {
  // The server may close a connection whose client is still sending a body it refused; the client sees
  // an error instead of the process ending.
  signal(SIGPIPE, SIG_IGN);
  TClubClock::Freeze(kToday);
  const auto ui = dir_.Path() / "ui";
  std::filesystem::create_directories(ui);
  std::ofstream(ui / "index.html") << kIndexHtml;
  // The length is explicit because the first byte is NUL: written as a C string, the file would be
  // empty.
  std::ofstream(ui / "fontawesome.ttf", std::ios::binary).write(kFontBytes, 8);
  std::ofstream(ui / "app.js") << "console.log('not served');";
  db_ = std::make_unique<TGymFitDB>((dir_.Path() / "data" / "gym_fit.sqlite3").string());
  server_ = std::make_unique<TGymFitApiThread>(*db_, FreeLoopbackPort(), "127.0.0.1", dir_.Path().string(),
                                               ServerLimits());
  server_->Start();
  // A fatal failure here skips the test body but still runs TearDown, with client_ not yet made.
  ASSERT_TRUE(server_->WaitUntilBound(std::chrono::seconds(5)));
  port_ = server_->Port();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client_->set_read_timeout(std::chrono::seconds(20));
}

void ApiTest::TearDown() {
  // The server must stop before the database it was given is destroyed.
  client_.reset();
  if (server_) server_->Stop();
  server_.reset();
  db_.reset();
  TClubClock::Release();
}

httplib::Result ApiTest::Get(const std::string& path, const httplib::Headers& headers) {
  return client_->Get(path, headers);
}

httplib::Result ApiTest::Post(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  return client_->Post(path, headers, body, "application/json");
}

Json ApiTest::BodyJson(const httplib::Result& reply) {
  EXPECT_TRUE(reply) << "no reply";
  if (!reply) return Json();
  // With exceptions off, bad text comes back as a discarded value for the next check to report.
  Json parsed = Json::parse(reply->body, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << reply->body;
  return parsed;
}

Json ApiTest::PostJson(const std::string& path, const Json& body, int expected_status) {
  const auto reply = Post(path, body.dump());
  EXPECT_TRUE(reply);
  if (!reply) return Json();
  // A wrong status does not end the call, and refusals are parsed too, so tests can inspect an
  // error body.
  EXPECT_EQ(reply->status, expected_status) << path << " answered " << reply->body;
  return BodyJson(reply);
}

Json ApiTest::State() {
  const auto reply = Get("/api/state");
  EXPECT_TRUE(reply && reply->status == 200);
  return BodyJson(reply);
}

int ApiTest::AddPlan(const std::string& name, const std::string& category, int days, double price, int stock) {
  const Json reply = PostJson(
      "/api/plan", {{"name", name}, {"category", category}, {"duration_days", days}, {"price", price},
                    {"stock_qty", stock}});
  return reply.value("plan_id", 0);
}

// Everyone registered here shares one phone number, so a phone search matches them all. The whole
// reply is returned, with the member under its "member" key.
Json ApiTest::Register(const std::string& name, int plan_id, const std::string& start_date) {
  return PostJson("/api/member", {{"full_name", name},
                                  {"phone", "0700111222"},
                                  {"plan_id", plan_id},
                                  {"start_date", start_date},
                                  {"payment_method", "Cash"}});
}

int ApiTest::AddTrainer(const std::string& name, double commission_pct) {
  const Json reply = PostJson("/api/trainer", {{"full_name", name}, {"commission_pct", commission_pct}});
  return reply.value("trainer_id", 0);
}
