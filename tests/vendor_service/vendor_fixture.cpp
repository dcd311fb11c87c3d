/*
 * Starts a real service for each test on a loopback port and serves it on a second thread, while
 * the test talks to it through an HTTP client. The helpers turn replies into JSON and record test
 * failures along the way, so that callers need only check the content.
 */
#include "vendor_service/vendor_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back. The port
// is released before it is returned, so another process may take it first; SetUp therefore tries
// again.
int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

}  // namespace

void VendorTest::SetUp() {
  std::filesystem::create_directories(ReleasesDir());
  TVendorConfig config;
  config.bind = "127.0.0.1";
  config.data_dir = DataDir();
  config.releases_dir = ReleasesDir();
  config.admin_token = kAdminToken;
  config.clock = [this] { return now_.load(); };
  // Runs after the defaults and before the service is built, so a fixture can override any of
  // them.
  Configure(config);
  service_ = std::make_unique<TVendorService>(config);
  int port = 0;
  for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
    const int candidate = FreeLoopbackPort();
    if (service_->Listen(candidate)) port = candidate;
  }
  // Returns before the thread and client exist, which is why TearDown checks what it stops.
  ASSERT_NE(port, 0) << "no free loopback port";
  serving_ = std::thread([this] { service_->Serve(); });
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
  client_->set_read_timeout(std::chrono::seconds(30));
}

void VendorTest::TearDown() {
  client_.reset();
  if (service_) service_->Stop();
  // Serve must have returned before the service is destroyed, and destroying a thread that is
  // still joinable would end the program.
  if (serving_.joinable()) serving_.join();
  service_.reset();
}

httplib::Result VendorTest::Post(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  return client_->Post(path, headers, body, "application/json");
}

httplib::Result VendorTest::Get(const std::string& path, const httplib::Headers& headers) {
  return client_->Get(path, headers);
}

Json VendorTest::BodyJson(const httplib::Result& reply) {
  EXPECT_TRUE(reply) << "no reply";
  if (!reply) return Json::object();
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // fails the next check.
  Json parsed = Json::parse(reply->body, nullptr, false);
  EXPECT_TRUE(parsed.is_object()) << reply->body;
  if (!parsed.is_object()) return Json::object();
  EXPECT_TRUE(parsed.contains("ok") && parsed["ok"].is_boolean()) << reply->body;
  return parsed;
}

Json VendorTest::PostJson(const std::string& path, const Json& body, int expected_status) {
  const httplib::Result reply = Post(path, body.dump());
  EXPECT_TRUE(reply) << path;
  if (!reply) return Json::object();
  EXPECT_EQ(reply->status, expected_status) << path << ": " << reply->body;
  return BodyJson(reply);
}
