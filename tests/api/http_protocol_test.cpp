// The program's server at the protocol level: HEAD on every kind of GET route, the server's own answers to
// requests it cannot take, and a form posted the way curl posts one over 1 KiB ("Expect: 100-continue").
#include <chrono>

#include "api_fixture.h"
#include "raw_connection.h"

namespace {

using namespace std::chrono_literals;
using HttpProtocol = ApiTest;

// Sends hand-written HTTP text over raw sockets to the fixture's running server and checks the
// exact text that comes back, which a client library would hide. Each test first sets up what it
// needs through the fixture, such as a plan and members, then opens connections and takes the
// answer apart into status, headers and body. HEAD answers are measured against the GET answer for
// the same path, refusals against a table, and the "Expect" exchange step by step on one
// connection. The order matters in that last case, because the body may go out only after the
// interim answer has been read.
std::string HeadOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n\r\n") + 4); }

TEST_F(HttpProtocol, HeadOnAnyGetRouteAnswersAsGetWithoutTheBody) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  // Ten members give the state and export routes some rows to answer with.
  for (int i = 0; i < 10; ++i) Register("Member " + std::to_string(i), plan);
  // The interface's files, club routes, shell files, suite routes, and paths no route has.
  for (const char* path : {"/", "/index.html", "/fonts/fontawesome.ttf", "/api/state", "/api/export/csv?type=members",
                           "/favicon.ico", "/zevaro-shell.js", "/api/zevaro/rbac/config", "/api/nothing", "/app.js"}) {
    // A compressed answer has another length and other headers, so HEAD has to agree with GET
    // under each encoding separately.
    for (const char* accepts : {"identity", "gzip"}) {
      const std::string headers = std::string(" HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: ") + accepts + "\r\n\r\n";
      const std::string got = RawExchange(Port(), "GET " + std::string(path) + headers);
      const std::string head = RawExchange(Port(), "HEAD " + std::string(path) + headers);
      // Without a status there is nothing to compare, so the test stops here.
      ASSERT_NE(StatusOf(got), 0) << path;
      // The heads are compared as whole text, so one header missing, added or changed between the
      // two requests fails the test.
      EXPECT_EQ(head, HeadOf(got)) << path << " " << accepts;
      EXPECT_EQ(HeaderOf(head, "Content-Length"), std::to_string(BodyOf(got).size())) << path << " " << accepts;
    }
  }
}

// Only the error text is kept here; the JSON around it is added when the answer is compared.
struct TRefusalCase {
  const char* name;
  std::string request;
  int status;
  const char* message;
};

TEST_F(HttpProtocol, RequestsTheServerCannotTakeGetTheEnvelope) {
  const std::string host = "Host: 127.0.0.1\r\n";
  // Each row spoils one thing in the request. The pad of 20 << 10 is 20480 bytes in a single
  // header. Methods are matched by case, so "post" is an unknown method and gets 404, even though
  // the path exists for POST.
  const TRefusalCase cases[] = {
      {"not HTTP", "HELLO\r\n\r\n", 400, "The request could not be read."},
      {"unknown version", "GET /api/state HTTP/2.0\r\n" + host + "\r\n", 400, "The request could not be read."},
      {"two query marks", "GET /api/state?a=1?b=2 HTTP/1.1\r\n" + host + "\r\n", 400, "The request could not be read."},
      {"header without colon", "GET /api/state HTTP/1.1\r\n" + host + "Broken header\r\n\r\n", 400,
       "The request could not be read."},
      {"unreadable length", "POST /api/member HTTP/1.1\r\n" + host + "Content-Length: ten\r\n\r\n", 400,
       "The request could not be read."},
      {"bad chunk", "POST /api/member HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400,
       "The request could not be read."},
      {"head too large", "GET /api/state HTTP/1.1\r\n" + host + "X-Pad: " + std::string(20 << 10, 'a') + "\r\n\r\n", 431,
       "The request is too large."},
      {"method the routes do not know", "TRACE /api/state HTTP/1.1\r\n" + host + "\r\n", 404,
       "Requested action is not available."},
      {"method in lower case", "post /api/checkin HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", 404,
       "Requested action is not available."},
  };
  for (const auto& test : cases) {
    const std::string answer = RawExchange(Port(), test.request);
    EXPECT_EQ(StatusOf(answer), test.status) << test.name << ": " << answer;
    // The comparison is exact, so key order and spacing count: the 431 row must answer
    // {"ok":false,"error":"The request is too large."} and nothing more.
    EXPECT_EQ(BodyOf(answer), std::string(R"({"ok":false,"error":")") + test.message + "\"}") << test.name;
    EXPECT_EQ(HeaderOf(answer, "Content-Type"), "application/json; charset=utf-8") << test.name;
    EXPECT_EQ(HeaderOf(answer, "Cache-Control"), "no-cache") << test.name;
    EXPECT_EQ(HeaderOf(answer, "Connection"), "close") << test.name;
  }
  // HTTP/1.0 is still spoken.
  EXPECT_EQ(StatusOf(RawExchange(Port(), "GET /api/state HTTP/1.0\r\n" + host + "\r\n")), 200);
}

TEST_F(HttpProtocol, AFormSentAfterContinueIsRegistered) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  // The 50,000 letters make the body large; the extra key must not stop the registration.
  const std::string body = Json{{"full_name", "Ann Continue"},
                                {"phone", "0700111222"},
                                {"plan_id", plan},
                                {"notes_ignored", std::string(50'000, 'n')}}
                               .dump();
  TRawConnection connection(Port());
  // Only the head goes out here. Sending the body along with it would not show that the server
  // answers first.
  ASSERT_TRUE(connection.Send("POST /api/member HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  ASSERT_EQ(connection.ReadUntil("\r\n\r\n", 20s), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(connection.Send(body));
  const std::string answer = connection.ReadToEnd(20s);
  ASSERT_EQ(StatusOf(answer), 200) << answer;
  EXPECT_EQ(Json::parse(BodyOf(answer))["member"]["full_name"], "Ann Continue");
  EXPECT_EQ(State()["members"].size(), 1u);

  // A request refused before its body gets its answer instead of the go-ahead.
  TRawConnection foreign(Port());
  ASSERT_TRUE(foreign.Send("POST /api/member HTTP/1.1\r\nHost: evil.example.com\r\nExpect: 100-continue\r\n"
                           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  // The body is never sent, so this answer can rest on the head alone.
  const std::string refused = foreign.ReadToEnd(20s);
  EXPECT_EQ(StatusOf(refused), 403) << refused;
  EXPECT_EQ(refused.find("100 Continue"), std::string::npos);
}

}  // namespace
