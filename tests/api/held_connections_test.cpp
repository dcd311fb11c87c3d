// Connections that send nothing (a browser's preconnected sockets) or dribble a byte a second do not hold
// up the desk, and one address cannot take more than its share of connections. The held connections come
// from other loopback addresses (all of 127.0.0.0/8 is this machine), so that the per-address cap lets
// them in; the desk's own requests come from 127.0.0.1.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "api_fixture.h"
#include "raw_connection.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr int kIdle = 200;
constexpr int kDribbling = 50;
constexpr int kPerAddress = 32;  // the program's cap

// 25 connections per address, under the cap.
std::string HeldFrom(int index) { return "127.0.0." + std::to_string(2 + index / 25); }

class HeldConnections : public ApiTest {
 protected:
  // The held connections must still be held while the check-in is measured, however slow the machine.
  THttpServerLimits ServerLimits() const override {
    THttpServerLimits limits;
    limits.read_deadline = 120s;
    return limits;
  }

  // A check-in by code from 127.0.0.1 on a connection of its own; the round trip in milliseconds.
  double TimedCheckin(const std::string& code) {
    httplib::Client client("127.0.0.1", Port());
    client.set_read_timeout(60s);
    const auto start = TClock::now();
    const auto reply = client.Post("/api/checkin", Json{{"query", code}}.dump(), "application/json");
    const double ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    EXPECT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
    if (reply) {
      EXPECT_EQ(Json::parse(reply->body)["granted"], true);
    }
    return ms;
  }
};

TEST_F(HeldConnections, IdleAndDribblingConnectionsDoNotHoldUpACheckIn) {
  const std::string code = Register("Desk Member", AddPlan("Monthly", "Membership", 30, 2500))["member"]["nfc_qr_code"];
  const double quiet_ms = TimedCheckin(code);

  std::vector<TRawConnection> idle;
  std::vector<TRawConnection> dribbling;
  for (int i = 0; i < kIdle; ++i) idle.emplace_back(Port(), HeldFrom(i));
  for (int i = 0; i < kDribbling; ++i) dribbling.emplace_back(Port(), HeldFrom(kIdle + i));
  for (const auto& connection : idle) ASSERT_TRUE(connection.Connected());
  for (const auto& connection : dribbling) ASSERT_TRUE(connection.Connected());

  // One byte a second on each dribbling connection, of a check-in that never completes.
  const std::string body = Json{{"query", code}}.dump();
  const std::string request = "POST /api/checkin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::atomic<bool> done{false};
  std::thread dribbler([&] {
    for (std::size_t at = 0; !done; ++at) {
      for (auto& connection : dribbling) connection.Send(request.substr(at % request.size(), 1));
      for (int tick = 0; tick < 20 && !done; ++tick) std::this_thread::sleep_for(50ms);
    }
  });
  std::this_thread::sleep_for(1500ms);

  const double loaded_ms = TimedCheckin(code);
  std::printf("[ measured ] check-in %.1f ms alone, %.1f ms with %d idle and %d dribbling connections held\n",
              quiet_ms, loaded_ms, kIdle, kDribbling);
  // Generous, for sanitizer builds on a busy machine; a server that gives a thread to each connection
  // takes many seconds here, or never answers.
  EXPECT_LT(loaded_ms, 2000.0);

  // The connections were really held while the check-in ran.
  int closed = 0;
  for (auto& connection : idle) closed += connection.ClosedWithin(0ms) ? 1 : 0;
  for (auto& connection : dribbling) closed += connection.ClosedWithin(0ms) ? 1 : 0;
  EXPECT_EQ(closed, 0);
  done = true;
  dribbler.join();
}

using ConnectionCap = ApiTest;

TEST_F(ConnectionCap, OneAddressHoldsAtMostItsShareOfConnections) {
  std::vector<TRawConnection> held;
  for (int i = 0; i < kPerAddress; ++i) held.emplace_back(Port(), "127.0.0.2");
  TRawConnection one_too_many(Port(), "127.0.0.2");
  EXPECT_TRUE(one_too_many.ClosedWithin(10s));
  for (auto& connection : held) EXPECT_FALSE(connection.ClosedWithin(0ms));

  // Another address is served meanwhile, and so is the address at its cap once a connection ends.
  TRawConnection other(Port(), "127.0.0.3");
  ASSERT_TRUE(other.Send("GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  EXPECT_EQ(StatusOf(other.ReadToEnd(20s)), 200);
  held.back().Close();
  int status = 0;
  for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
    TRawConnection again(Port(), "127.0.0.2");
    if (again.Send("GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) status = StatusOf(again.ReadToEnd(20s));
    if (status != 200) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(status, 200);
}

}  // namespace
