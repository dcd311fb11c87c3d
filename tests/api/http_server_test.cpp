// The HTTP server on its own, with a small service: one deadline for a request's head and body however
// slowly it dribbles in, the connection caps, bodies read or skipped by plan, "100 Continue" only for a
// body that will be read, a handler that fails, and a stop that lets requests in hand finish.
#include "http/http_server.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "api_fixture.h"
#include "raw_connection.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Runs THttpServer with a small set of handlers on a free port and drives it through raw sockets,
// so that timing, half-sent requests and closed connections can be controlled. Start installs the
// handlers and serves on a second thread; the tests then send requests and compare the echoed
// text. The test thread, the handlers and the serving thread share three values under one mutex
// and one condition variable, which lets a test hold requests inside a handler and see whether
// serving has ended. Handlers have to be released before the serving thread is joined, or the join
// would wait for them. This limit is the largest body the reading route takes.
constexpr std::size_t kReadLimit = std::size_t{1} << 20;

// The extra text must consist of whole header lines, each ending in \r\n, because the blank line
// that ends the head follows it directly.
std::string Head(const std::string& method, const std::string& path, const std::string& extra = "") {
  return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Start is called by each test rather than in SetUp, since the limits and the address differ
// between tests.
class HttpServerTest : public ::testing::Test {
 protected:
  // "/read" reads a body up to 1 MiB, every other path none; "/wait" holds its worker until released,
  // "/throw" fails, "/peer" answers the client's address; everything else echoes method, path and body size.
  void Start(THttpServerLimits limits = {}, const std::string& address = "127.0.0.1") {
    THttpHandlers handlers;
    handlers.plan = [](const THttpRequest& head) {
      TBodyPlan plan;
      plan.read_body = head.path == "/read";
      // Paths that do not read a body still have a limit on its declared length, 65536 bytes here.
      // So 60000 on "/echo" is answered normally and 70000 gets 413.
      plan.limit = plan.read_body ? kReadLimit : std::size_t{64} << 10;
      if (head.path == "/refuse") {
        plan.refusal = THttpResponse{};
        plan.refusal->status = 403;
        plan.refusal->body = "refused";
      }
      return plan;
    };
    // The handler uses the fixture's own fields, so the serving thread has to end before the
    // fixture is destroyed; TearDown sees to that.
    handlers.handle = [this](const THttpRequest& request, THttpResponse& response) {
      if (request.path == "/wait") {
        std::unique_lock<std::mutex> guard(mutex_);
        // The count goes up before the wait, so a test that sees it knows the request is inside
        // the handler. Waiting lets go of the mutex, which is how several requests can be held
        // here together.
        ++waiting_;
        changed_.notify_all();
        changed_.wait(guard, [this] { return released_; });
      }
      if (request.path == "/throw") throw std::runtime_error("a detail for the log only");
      response.set_header("Content-Type", "text/plain");
      response.body = request.method + " " + request.path + " " + std::to_string(request.body.size());
      if (request.path == "/peer") response.body = request.remote_addr;
    };
    // The status is put into the body, so a test can tell this answer from one made by the normal
    // handler.
    handlers.error = [](int status, const THttpRequest&, THttpResponse& response) {
      response.status = status;
      response.body = "error " + std::to_string(status);
    };
    server_ = std::make_unique<THttpServer>(limits, std::move(handlers));
    // Another program may take the port between finding it and listening on it, so each attempt
    // asks for a new one. The port stays 0 until listening succeeds.
    for (int attempt = 0; attempt < 20 && port_ == 0; ++attempt) {
      const int port = FreeLoopbackPort();
      if (server_->Listen(address, port)) port_ = port;
    }
    // Only the IPv6 test may find no port (a machine without IPv6); it skips then.
    if (port_ == 0) {
      ASSERT_NE(address, "127.0.0.1");
      return;
    }
    // Serve blocks until the server has stopped, so it needs a thread of its own. The flag is set
    // after it returns and so marks the real end of serving.
    serving_ = std::thread([this] {
      server_->Serve();
      std::lock_guard<std::mutex> guard(mutex_);
      served_ = true;
      changed_.notify_all();
    });
  }

  // Release comes first, because a handler still waiting would keep Serve from returning and the
  // join would hang. The checks cover a test that never started the server and one that has
  // already joined the thread.
  void TearDown() override {
    Release();
    if (server_) server_->Stop();
    if (serving_.joinable()) serving_.join();
  }

  void Release() {
    // Changing the flag under the mutex keeps a handler from missing the wake-up between its check
    // and its sleep.
    std::lock_guard<std::mutex> guard(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  bool WaitForHandlers(int count) {
    std::unique_lock<std::mutex> guard(mutex_);
    // The count never goes down, so it covers every "/wait" request since the start. The result is
    // false if the handlers have not arrived within 20 seconds.
    return changed_.wait_for(guard, 20s, [&] { return waiting_ >= count; });
  }

  bool Served() {
    std::lock_guard<std::mutex> guard(mutex_);
    return served_;
  }

  // Reading to the end works because the server closes the connection after one answer.
  std::string Exchange(const std::string& request) {
    TRawConnection connection(port_);
    EXPECT_TRUE(connection.Send(request));
    return connection.ReadToEnd(20s);
  }

  std::unique_ptr<THttpServer> server_;
  std::thread serving_;
  int port_ = 0;
  // Guards the counter and the two flags below, which are written on one thread and read on
  // another.
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
  bool served_ = false;
};

// Each case dribbles a different part of the request, while what precedes that part arrives whole.
struct TDribbleCase {
  const char* name;
  std::string sent_at_once;  // then the rest comes one byte at a time
  std::string dribbled;
};

TEST_F(HttpServerTest, OneDeadlineCoversTheHeadAndBodyHoweverSlowlyTheyCome) {
  THttpServerLimits limits;
  limits.read_deadline = 1s;
  Start(limits);
  // At ten bytes a second, 400 bytes take about 40 seconds, so no case can complete before a
  // deadline of one second. The chunk size 1000 is hexadecimal, 4096 bytes, which the 400 bytes
  // sent never fill.
  const TDribbleCase cases[] = {
      {"head", "", Head("GET", "/echo", "X-Pad: " + std::string(400, 'a') + "\r\n")},
      {"body", Head("POST", "/read", "Content-Length: 400\r\n"), std::string(400, 'b')},
      {"chunked body", Head("POST", "/read", "Transfer-Encoding: chunked\r\n") + "1000\r\n", std::string(400, 'c')},
  };
  for (const auto& test : cases) {
    TRawConnection connection(port_);
    ASSERT_TRUE(connection.Send(test.sent_at_once)) << test.name;
    const auto start = TClock::now();
    bool closed = false;
    // A byte every 100 ms: a timeout that restarted with each byte would never fire.
    for (std::size_t at = 0; at < test.dribbled.size() && TClock::now() - start < 30s && !closed; ++at) {
      // The 100 ms wait for a close also sets the pace of the bytes. A failed send counts as
      // closed too, since the server may close between two checks.
      closed = !connection.Send(test.dribbled.substr(at, 1)) || connection.ClosedWithin(100ms);
    }
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
    EXPECT_TRUE(closed) << test.name << " still open after " << held.count() << " ms";
    // A server that closed at once would pass the check above, so a lower bound is needed. It is a
    // little under one second because the clock here starts after the first part was sent.
    EXPECT_GE(held, 900ms) << test.name;
    // A chunked body may take its route's largest size, so its deadline is stretched for that size.
    std::printf("[ measured ] %s dribbled at 10 bytes/s closed after %lld ms\n", test.name,
                static_cast<long long>(held.count()));
  }
  // A request that arrives in time is served as usual.
  EXPECT_EQ(BodyOf(Exchange(Head("GET", "/echo"))), "GET /echo 0");
}

TEST_F(HttpServerTest, ConnectionsOverEitherCapAreClosedAtOnce) {
  THttpServerLimits limits;
  // The numbers let each cap be met by itself: the fifth connection from one address comes while
  // only four are open in all, and the seventh comes from an address that holds none.
  limits.connections_per_address = 4;
  limits.connections_in_all = 6;
  Start(limits);
  std::vector<TRawConnection> held;
  for (int i = 0; i < 4; ++i) held.emplace_back(port_, "127.0.0.2");
  TRawConnection fifth_from_one_address(port_, "127.0.0.2");
  EXPECT_TRUE(fifth_from_one_address.ClosedWithin(10s));
  for (int i = 0; i < 2; ++i) held.emplace_back(port_, "127.0.0.3");
  TRawConnection seventh_in_all(port_, "127.0.0.4");
  EXPECT_TRUE(seventh_in_all.ClosedWithin(10s));
  for (auto& connection : held) EXPECT_FALSE(connection.ClosedWithin(0ms));
  // Refused connections must not be counted: 4 + 2 are held, and the two turned away leave no
  // trace.
  EXPECT_EQ(server_->OpenConnections(), 6);

  // A connection that ends gives its place back.
  held.front().Close();
  bool served = false;
  // The server notices the closed connection in its own time, so the test tries again, with pauses
  // of up to five seconds in all.
  for (int attempt = 0; attempt < 100 && !served; ++attempt) {
    TRawConnection again(port_, "127.0.0.2");
    served = again.Send(Head("GET", "/echo")) && BodyOf(again.ReadToEnd(10s)) == "GET /echo 0";
    if (!served) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(served);
}

struct TBodyCase {
  std::string head;
  std::string body;
  int status;
  std::string answer;
};

TEST_F(HttpServerTest, BodiesAreReadOnlyByPlanAndUpToTheLimit) {
  Start();
  // Seventeen chunks of 0x10000 bytes make 1114112, over the limit of 1048576; sixteen would meet
  // it exactly. The closing zero chunk is left out, so the refusal has to come from the size and
  // not from the end of the body.
  std::string big_chunked;
  for (int i = 0; i < 17; ++i) big_chunked += "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  const TBodyCase cases[] = {
      {Head("POST", "/read", "Content-Length: 5\r\n"), "12345", 200, "POST /read 5"},
      {Head("POST", "/read", "Transfer-Encoding: chunked\r\n"), "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 200, "POST /read 5"},
      {Head("POST", "/read", "Content-Length: " + std::to_string(kReadLimit + 1) + "\r\n"), "", 413, "error 413"},
      {Head("POST", "/read", "Transfer-Encoding: chunked\r\n"), big_chunked, 413, "error 413"},
      {Head("POST", "/read", "Transfer-Encoding: chunked\r\n"), "zz\r\n", 400, "error 400"},
      // Not read at all: answered while the declared body never comes.
      {Head("POST", "/echo", "Content-Length: 1000\r\n"), "12", 200, "POST /echo 0"},
      {Head("POST", "/echo", "Content-Length: 70000\r\n"), "", 413, "error 413"},
      {Head("POST", "/refuse", "Content-Length: 10\r\n"), "", 403, "refused"},
  };
  for (const auto& test : cases) {
    const std::string answer = Exchange(test.head + test.body);
    EXPECT_EQ(StatusOf(answer), test.status) << test.head;
    EXPECT_EQ(BodyOf(answer), test.answer) << test.head;
    EXPECT_EQ(HeaderOf(answer, "Connection"), "close") << test.head;
    EXPECT_EQ(HeaderOf(answer, "Content-Length"), std::to_string(test.answer.size())) << test.head;
  }
}

// The status is that of the final answer, whether or not the interim one comes before it.
struct TContinueCase {
  std::string head;
  bool continues;
  int status;
};

TEST_F(HttpServerTest, ContinueIsSentOnlyForABodyThatWillBeRead) {
  Start();
  const std::string expect = "Expect: 100-continue\r\n";
  // The 50000 bytes for "/echo" are under that path's 65536, so the missing go-ahead there is due
  // to the body not being read and not to its size.
  const TContinueCase cases[] = {
      {Head("POST", "/read", expect + "Content-Length: 50000\r\n"), true, 200},
      {Head("POST", "/read", expect + "Transfer-Encoding: chunked\r\n"), true, 200},
      {Head("POST", "/read", expect + "Content-Length: " + std::to_string(kReadLimit + 1) + "\r\n"), false, 413},
      {Head("POST", "/echo", expect + "Content-Length: 50000\r\n"), false, 200},
      {Head("POST", "/refuse", expect + "Content-Length: 50000\r\n"), false, 403},
  };
  for (const auto& test : cases) {
    TRawConnection connection(port_);
    ASSERT_TRUE(connection.Send(test.head));
    // This is either the interim answer or the head of the final one. In the second case the rest
    // is appended below, so that the status and the search see the whole answer.
    std::string answer = connection.ReadUntil("\r\n\r\n", 20s);
    if (test.continues) {
      ASSERT_EQ(answer, "HTTP/1.1 100 Continue\r\n\r\n") << test.head;
      const bool chunked = test.head.find("chunked") != std::string::npos;
      ASSERT_TRUE(connection.Send(chunked ? "5\r\nhello\r\n0\r\n\r\n" : std::string(50000, 'p')));
      answer = connection.ReadToEnd(20s);
      EXPECT_EQ(BodyOf(answer), chunked ? "POST /read 5" : "POST /read 50000");
    } else {
      answer += connection.ReadToEnd(20s);
      EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << answer;
    }
    EXPECT_EQ(StatusOf(answer), test.status) << test.head;
  }
}

TEST_F(HttpServerTest, AReplyArrivesWholeThoughTheBodyWasNeverRead) {
  Start();
  // The whole body is already sent when the server answers without reading it; it drains it after the
  // reply instead of resetting the connection under the reply.
  for (int round = 0; round < 20; ++round) {
    TRawConnection connection(port_);
    // The 60000 bytes stay under the limit for unread bodies. Whether a reset would overtake the
    // reply depends on timing, hence the many rounds.
    ASSERT_TRUE(connection.Send(Head("POST", "/echo", "Content-Length: 60000\r\n") + std::string(60000, 'u')));
    const std::string answer = connection.ReadToEnd(20s);
    ASSERT_EQ(StatusOf(answer), 200) << "round " << round;
    ASSERT_EQ(BodyOf(answer), "POST /echo 0") << "round " << round;
  }
}

TEST_F(HttpServerTest, HeadAnswersLikeGetWithoutTheBody) {
  Start();
  const std::string got = Exchange(Head("GET", "/echo"));
  const std::string head = Exchange(Head("HEAD", "/echo"));
  EXPECT_EQ(head, got.substr(0, got.find("\r\n\r\n") + 4));
  // "GET /echo 0" has 11 characters and "HEAD /echo 0" would have 12, so the length also shows
  // that the handler was given GET as the method.
  EXPECT_EQ(HeaderOf(head, "Content-Length"), "11");
}

TEST_F(HttpServerTest, ThePeerAddressIsPlainIpv4EvenOnADualStackSocket) {
  Start({}, "::");
  if (port_ == 0) GTEST_SKIP() << "no IPv6 on this machine";
  for (const char* from : {"127.0.0.1", "127.0.0.7"}) {
    TRawConnection connection(port_, from);
    ASSERT_TRUE(connection.Send(Head("GET", "/peer")));
    EXPECT_EQ(BodyOf(connection.ReadToEnd(20s)), from);
  }
}

TEST_F(HttpServerTest, AFailingHandlerGetsTheErrorAnswerAndTheServerGoesOn) {
  Start();
  const std::string failed = Exchange(Head("GET", "/throw"));
  EXPECT_EQ(StatusOf(failed), 500);
  // The exact match also shows that the exception's text does not reach the client.
  EXPECT_EQ(BodyOf(failed), "error 500");
  EXPECT_EQ(BodyOf(Exchange(Head("GET", "/echo"))), "GET /echo 0");
}

TEST_F(HttpServerTest, AStopClosesWaitingConnectionsAndLetsRequestsInHandFinish) {
  Start();
  std::vector<TRawConnection> idle;
  for (int i = 0; i < 10; ++i) idle.emplace_back(port_);
  TRawConnection half_sent(port_);
  // Four of the 100 declared bytes arrive, so this request never gets as far as a handler and
  // counts as waiting.
  ASSERT_TRUE(half_sent.Send(Head("POST", "/read", "Content-Length: 100\r\n") + "half"));
  std::vector<TRawConnection> in_hand;
  for (int i = 0; i < 3; ++i) {
    in_hand.emplace_back(port_);
    ASSERT_TRUE(in_hand.back().Send(Head("GET", "/wait")));
  }
  // Stop may come only once all three requests are inside the handler; before that they could
  // still be closed as waiting connections.
  ASSERT_TRUE(WaitForHandlers(3));

  server_->Stop();
  for (auto& connection : idle) EXPECT_TRUE(connection.ClosedWithin(10s));
  EXPECT_TRUE(half_sent.ClosedWithin(10s));
  // Nothing new is accepted.
  TRawConnection late(port_);
  // The connection may fail outright or be opened and then closed; both mean that it was not
  // served.
  EXPECT_TRUE(!late.Connected() || late.ClosedWithin(10s));
  // The handlers still hold their requests, so the server still serves.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(Served());

  Release();
  for (auto& connection : in_hand) EXPECT_EQ(BodyOf(connection.ReadToEnd(20s)), "GET /wait 0");
  // Joining first makes the next check certain, as the flag is set just before the thread ends.
  // TearDown then finds nothing left to join.
  serving_.join();
  EXPECT_TRUE(Served());
  EXPECT_EQ(server_->OpenConnections(), 0);
}

TEST_F(HttpServerTest, AStopBeforeServingEndsServingAtOnce) {
  // A separate server with empty handlers is enough, since no request is ever taken. The second
  // Stop shows that stopping again after serving has ended does no harm.
  THttpServer server({}, {});
  server.Stop();
  server.Serve();  // returns at once
  server.Stop();
}

}  // namespace
