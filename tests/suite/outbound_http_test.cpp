/*
 * Runs TOutboundHttp against small HTTP servers on the loopback address and checks both sides:
 * what the server received and what the caller got back. Request reports any HTTP answer as true
 * with its status, Json also wants a body, and Download accepts only a successful answer. The
 * failure tests use a silent or closed port, where the status must be 0. The later tests cover the
 * URL map, use from several threads at once, and the manager's forwarding calls.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "suite/services/outbound_http.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace {

// libcurl honours the proxy variables; a proxy set in the environment running the tests must not carry
// their loopback requests off this machine.
class TLoopbackWithoutProxy : public ::testing::Environment {
 public:
  // The value "*" makes libcurl bypass the proxy for every host.
  void SetUp() override { setenv("NO_PROXY", "*", 1); }
};
// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it.
const auto* const kLoopbackWithoutProxy = ::testing::AddGlobalTestEnvironment(new TLoopbackWithoutProxy);

constexpr const char* kUserAgent = "ZevaroSuite/1.2.0 (linux-x64)";

// The answers of a small provider: a redirect, an empty success, error documents and an echo of the path.
TCannedReply ProviderReply(const TReceivedRequest& request) {
  // The query is cut off before matching, so "/padded?x=1" is answered as "/padded". Without a
  // question mark find gives npos and substr keeps the whole target.
  const std::string target = request.target.substr(0, request.target.find('?'));
  if (target == "/moved") return {302, "", {"Location: /final"}};
  if (target == "/final") return {200, "landed"};
  if (target == "/empty") return {204, ""};
  if (target == "/broken") return {500, R"({"error":"database down"})"};
  if (target == "/missing") return {404, ""};
  if (target == "/padded") return {201, "  \r\n{\"id\":7}\r\n\n"};
  // Echoing the path lets a caller check that it got the answer to its own request.
  if (target.rfind("/echo/", 0) == 0) return {200, target};
  return {200, R"({"ok":true})"};
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The method is given in lower case and must go out in upper case, while the query, the headers
// and the body must arrive exactly as passed.
TEST(OutboundHttp, SendsMethodHeadersAndBodyAsGiven) {
  TFakeHttpServer server(ProviderReply);
  const TOutboundHttp http(TUrlMap{});
  // Line ends and non-ASCII bytes must arrive untouched: signatures and JSON parsers see exactly these bytes.
  const std::string body = "{\"a\":1}\nsecond line\r\nthird \xC3\xBC";
  // One empty and one blank line sit between real headers, to show that dropping them does not
  // disturb their neighbours.
  const std::vector<std::string> extra{"X-First: one", "", "   ", "Authorization: Bearer t0k3n", "X-Last: two"};
  std::string reply;
  // Starts at a value no answer has, so a status that was never written would show.
  int status = -1;

  ASSERT_TRUE(http.Request("post", server.Url("/padded?x=1"), body, "application/json", "text/plain", &extra, reply,
                           status))
      << reply;
  EXPECT_EQ(reply, "{\"id\":7}") << "the answer is trimmed";
  EXPECT_EQ(status, 201);

  const std::vector<TReceivedRequest> received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  const TReceivedRequest& request = received[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/padded?x=1");
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.Header("Accept"), "text/plain");
  EXPECT_EQ(request.Header("User-Agent"), kUserAgent);
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("Authorization"), "Bearer t0k3n");
  // Blank extra lines are left out rather than sent as broken header lines; the rest keep their order.
  std::vector<std::string> names;
  for (const std::string& name : request.HeaderNames()) {
    // These two are left out of the comparison because they describe the connection and the body
    // length rather than the headers the caller asked for.
    if (name != "Host" && name != "Content-Length") names.push_back(name);
  }
  // The order is part of the check: the extra lines come after Accept and User-Agent, and before
  // Content-Type.
  EXPECT_EQ(names, (std::vector<std::string>{"Accept", "User-Agent", "X-First", "Authorization", "X-Last",
                                             "Content-Type"}));
}

// A GET drops its body and the content type with it. The other methods send both, but an empty
// body goes without a content type, as the POST row shows.
TEST(OutboundHttp, SendsABodyOnlyWithMethodsThatCarryOne) {
  struct TCase {
    const char* method;
    const char* body;
    const char* sent_method;
    const char* sent_body;
    bool content_type_sent;
  };
  const TCase cases[] = {
      {"GET", "ignored", "GET", "", false},
      {"get", "ignored", "GET", "", false},
      {"Put", "{\"v\":2}", "PUT", "{\"v\":2}", true},
      {"delete", "{\"id\":3}", "DELETE", "{\"id\":3}", true},
      {"PATCH", "x=1", "PATCH", "x=1", true},
      {"POST", "", "POST", "", false},
  };
  TFakeHttpServer server(ProviderReply);
  const TOutboundHttp http(TUrlMap{});
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " with body \"" + c.body + "\"");
    std::string reply;
    int status = 0;
    ASSERT_TRUE(http.Request(c.method, server.Url("/"), c.body, "application/json", "", nullptr, reply, status));
    // One server takes all the rows, so the latest request is the one that belongs to this row.
    const TReceivedRequest request = server.Received().back();
    EXPECT_EQ(request.method, c.sent_method);
    EXPECT_EQ(request.body, c.sent_body);
    EXPECT_EQ(request.Header("Content-Type").has_value(), c.content_type_sent);
    if (std::string(c.sent_method) == "GET") {
      // A GET may leave Content-Length out or send 0; both mean that no body follows.
      EXPECT_EQ(request.Header("Content-Length").value_or("0"), "0");
    }
  }
}

// A true result means that an answer arrived, not that it was a good one: 500 and 404 count as
// well, and the caller must look at the status.
TEST(OutboundHttp, ReportsEveryAnswerWithItsStatus) {
  struct TCase {
    const char* path;
    bool result;
    const char* body;
    int status;
  };
  const TCase cases[] = {
      {"/moved", true, "landed", 200},  // the redirect is followed
      {"/empty", true, "", 204},        // a status alone is an answer
      {"/broken", true, R"({"error":"database down"})", 500},
      {"/missing", true, "", 404},
  };
  TFakeHttpServer server(ProviderReply);
  const TOutboundHttp http(TUrlMap{});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Old text in the reply must be replaced even when the answer has no body, as for 204 and 404.
    std::string reply = "stale";
    int status = -1;
    EXPECT_EQ(http.Request("GET", server.Url(c.path), "", "", "", nullptr, reply, status), c.result);
    EXPECT_EQ(reply, c.body);
    EXPECT_EQ(status, c.status);
  }
}

// Stricter than Request, which accepts the bare 204 from "/empty"; here the same answer is a
// failure. An error document still passes, and since Json hands back no status, the caller can
// only tell from the body.
TEST(OutboundHttp, JsonRequestsNeedAnAnswerWithABody) {
  struct TCase {
    const char* path;
    bool result;
    const char* body;
  };
  const TCase cases[] = {
      {"/", true, R"({"ok":true})"},
      {"/broken", true, R"({"error":"database down"})"},  // callers read the error document themselves
      {"/empty", false, ""},
  };
  TFakeHttpServer server(ProviderReply);
  const TOutboundHttp http(TUrlMap{});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reply;
    EXPECT_EQ(http.Json("POST", server.Url(c.path), R"({"q":1})", reply), c.result);
    EXPECT_EQ(reply, c.body);
    const TReceivedRequest request = server.Received().back();
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.body, R"({"q":1})");
  }
}

TEST(OutboundHttp, AServerThatNeverAnswersFailsAtTheTimeLimit) {
  TSilentHttpPort silent;
  // Both limits are cut to one second to keep the test short.
  const TOutboundHttp http(TUrlMap{}, {std::chrono::seconds(1), std::chrono::seconds(1)});
  std::string reply;
  int status = -1;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(http.Request("GET", silent.Url("/"), "", "", "", nullptr, reply, status));
  EXPECT_FALSE(reply.empty()) << "libcurl's error text is the body";
  // Overwrites the -1 from above: 0 is how a caller recognises that no HTTP answer came.
  EXPECT_EQ(status, 0);
  // Only catches a limit that is not applied (the default would take 16 s).
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
}

TEST(OutboundHttp, ARefusedConnectionFailsWithLibcurlsErrorText) {
  const TOutboundHttp http(TUrlMap{});
  // Nothing listens on this port, so the request fails on connecting rather than at a time limit.
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
  std::string reply;
  int status = -1;
  EXPECT_FALSE(http.Request("POST", url, "{}", "application/json", "", nullptr, reply, status));
  EXPECT_FALSE(reply.empty());
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(http.Json("GET", url, "", reply));
}

TEST(OutboundHttp, DownloadsWriteTheBodyAndErrorAnswersFail) {
  std::string payload(100000, '\0');
  // 7 and 256 share no factor, so the pattern runs through all 256 byte values, zero bytes and
  // line ends included. A download that treated the body as text would not match.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 % 256);
  // The handler holds a reference to the payload, which is declared before the server and so
  // outlives it.
  TFakeHttpServer server([&payload](const TReceivedRequest& request) -> TCannedReply {
    if (request.target == "/update.bin") return {200, payload};
    if (request.target == "/latest") return {302, "", {"Location: /update.bin"}};
    if (request.target == "/empty.bin") return {200, ""};
    return {404, "no such file"};
  });
  TTempDir dir;
  const TOutboundHttp http(TUrlMap{});

  // The address answers with a redirect, so the file must hold the body of the final answer.
  ASSERT_TRUE(http.Download(server.Url("/latest"), dir.Path() / "update.bin"));
  EXPECT_EQ(FileBytes(dir.Path() / "update.bin"), payload);
  EXPECT_EQ(server.Received().back().Header("User-Agent"), kUserAgent);

  // A successful answer without a body still creates the file, with no bytes in it.
  EXPECT_TRUE(http.Download(server.Url("/empty.bin"), dir.Path() / "empty.bin"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "empty.bin"));

  EXPECT_FALSE(http.Download(server.Url("/gone.bin"), dir.Path() / "gone.bin"));
  // An error answer must not be taken for the file, nor wipe one that is already there.
  EXPECT_FALSE(http.Download(server.Url("/gone.bin"), dir.Path() / "update.bin"));
  EXPECT_EQ(FileBytes(dir.Path() / "update.bin"), payload);

  // Here there is no answer at all, which must fail just like an error status.
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/update.bin";
  EXPECT_FALSE(http.Download(refused, dir.Path() / "refused.bin"));
}

// The two mapped prefixes overlap and the longer one wins although it is listed second:
// /transaction/verify/R1 becomes /tx/verify/R1, while /charge matches only the host and keeps its
// path. The blank after the comma in the map's text is ignored.
TEST(OutboundHttp, MappedPrefixesReachTheirReplacementAndOtherUrlsAreUntouched) {
  TFakeHttpServer stand_in(ProviderReply);
  TFakeHttpServer other(ProviderReply);
  // The provider host is never looked up: the map sends it to the stand-in before any connection is made.
  const TOutboundHttp http(TUrlMap::Parse("https://api.paystack.co=" + stand_in.Url() +
                                          ", https://api.paystack.co/transaction=" + stand_in.Url("/tx")));
  std::string reply;
  int status = 0;

  ASSERT_TRUE(http.Request("POST", "https://api.paystack.co/charge", "{}", "application/json", "", nullptr, reply,
                           status))
      << reply;
  ASSERT_TRUE(http.Request("GET", "https://api.paystack.co/transaction/verify/R1", "", "", "", nullptr, reply, status))
      << reply;
  // This server's address matches no prefix, so the request must go straight to it.
  ASSERT_TRUE(http.Request("GET", other.Url("/echo/direct"), "", "", "", nullptr, reply, status)) << reply;
  EXPECT_EQ(reply, "/echo/direct");
  TTempDir dir;
  // Downloads go through the same map as requests.
  ASSERT_TRUE(http.Download("https://api.paystack.co/echo/file", dir.Path() / "file"));

  std::vector<std::string> stand_in_targets;
  for (const TReceivedRequest& request : stand_in.Received()) stand_in_targets.push_back(request.target);
  EXPECT_EQ(stand_in_targets, (std::vector<std::string>{"/charge", "/tx/verify/R1", "/echo/file"}));
  // Exactly one request here shows that no mapped one ended up at the wrong server.
  ASSERT_EQ(other.Received().size(), 1u);
  EXPECT_EQ(other.Received()[0].target, "/echo/direct");
}

// One client object is shared by all threads, so a reply or status mixed up between two calls
// would show as a wrong path.
TEST(OutboundHttp, ManyThreadsRequestAtOnce) {
  constexpr int kThreads = 5;
  constexpr int kRequestsEach = 4;
  TFakeHttpServer server(ProviderReply);
  const TOutboundHttp http(TUrlMap{});
  // One list per thread, all created up front, so each thread writes only to its own and no lock
  // is needed.
  std::vector<std::vector<std::string>> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop changes it while the threads run; everything
    // else is shared by reference.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRequestsEach; ++i) {
        // The path is unique, for example /echo/2-3 for the fourth request of the third thread.
        const std::string path = "/echo/" + std::to_string(t) + "-" + std::to_string(i);
        std::string reply;
        int status = 0;
        if (!http.Request("GET", server.Url(path), "", "", "", nullptr, reply, status) || reply != path ||
            status != 200) {
          failures[t].push_back(path + ": " + std::to_string(status) + " " + reply);
        }
      }
    });
  }
  // All threads must have ended before their failure lists are read and the objects they refer to
  // go out of scope.
  for (std::thread& thread : threads) thread.join();
  // The message is built only when the check fails, so front is not called on an empty list.
  for (const auto& thread_failures : failures) EXPECT_TRUE(thread_failures.empty()) << thread_failures.front();
  // Five threads with four requests each make 20.
  EXPECT_EQ(server.Received().size(), static_cast<std::size_t>(kThreads * kRequestsEach));
}

// The manager's three calls must keep the behaviour checked above: the method in upper case, extra
// headers sent, a 500 still an answer, and an empty body a failure for JSON.
TEST(OutboundHttp, TheManagerForwardsItsRequests) {
  TFakeHttpServer server(ProviderReply);
  TTempDir dir;
  const TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit", dir.Path().string(), 19027);
  const std::vector<std::string> extra{"X-Room: desk"};
  std::string reply;
  int status = 0;

  EXPECT_TRUE(manager.HttpRequest("put", server.Url("/broken"), "a", "text/plain", "", &extra, reply, status));
  EXPECT_EQ(status, 500);
  EXPECT_EQ(server.Received().back().method, "PUT");
  EXPECT_EQ(server.Received().back().Header("X-Room"), "desk");
  EXPECT_FALSE(manager.JsonRequest("GET", server.Url("/empty"), "", reply));
  // The test does not create the "updates" folder itself, so the download has to work without
  // that.
  EXPECT_TRUE(manager.DownloadFile(server.Url("/final"), dir.Path() / "updates" / "final.txt"));
  EXPECT_EQ(FileBytes(dir.Path() / "updates" / "final.txt"), "landed");
}

}  // namespace
