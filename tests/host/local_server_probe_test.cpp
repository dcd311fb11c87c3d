/*
 * Checks how a port is read out of an address and how a local server is found by trying ports in
 * turn. Most of the search tests pass a scripted probe instead of touching the network, so they
 * can assert the exact ports tried and their order. It goes in through std::ref, which keeps the
 * record in the test's own object. The remaining tests open real sockets on the loopback address.
 */
#include "host/local_server_probe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/local_sockets.h"
#include "platform/loopback_probe.h"

namespace {

struct TPortCase {
  const char* url;
  int expected;
};

class PortFromUrlTest : public testing::TestWithParam<TPortCase> {};

// The fallback 19000 differs from each valid port in the table, so getting 19000 back can only
// mean that the text was rejected.
TEST_P(PortFromUrlTest, ReadsThePortOrFallsBack) {
  EXPECT_EQ(PortFromUrl(GetParam().url, 19000), GetParam().expected) << GetParam().url;
}

// Both ends of the range, 1 and 65535, are accepted, while 0 and 65536 fall back. Spaces around
// the number are tolerated, "80a" is rejected whole rather than read as 80, and a colon in the
// path (":2") is not taken for a port.
INSTANTIATE_TEST_SUITE_P(Table, PortFromUrlTest,
                         testing::Values(TPortCase{"http://127.0.0.1:19027/", 19027},
                                         TPortCase{"http://127.0.0.1:19028", 19028},
                                         TPortCase{"127.0.0.1:8080/index.html", 8080},
                                         TPortCase{"http://127.0.0.1: 19030 /", 19030},
                                         TPortCase{"http://localhost:1/x:2", 1},
                                         TPortCase{"http://localhost:65535/", 65535},
                                         TPortCase{"http://127.0.0.1/", 19000},
                                         TPortCase{"http://127.0.0.1:/", 19000},
                                         TPortCase{"http://127.0.0.1:0/", 19000},
                                         TPortCase{"http://127.0.0.1:65536/", 19000},
                                         TPortCase{"http://127.0.0.1:-5/", 19000},
                                         TPortCase{"http://127.0.0.1:80a/", 19000},
                                         TPortCase{"", 19000}));

// A probe that answers for a fixed set of ports and records every port it was asked about.
struct TScriptedProbe {
  explicit TScriptedProbe(std::set<int> ports) : answering(std::move(ports)) {}
  std::set<int> answering;
  std::vector<int> asked;
  // Records the port before deciding, so a port that answers is also the last entry in asked.
  bool operator()(std::uint16_t port) {
    asked.push_back(port);
    return answering.count(port) > 0;
  }
};

TEST(WaitForLocalServer, NamesTheFirstAnsweringPortInProbeOrder) {
  // 19031 would answer too, but it must not show up in asked: the search stops at 19029.
  TScriptedProbe probe({19029, 19031});
  const std::string url =
      WaitForLocalServer("http://127.0.0.1:19027/", 6500, "127.0.0.1", std::ref(probe));
  EXPECT_EQ(url, "http://127.0.0.1:19029/");
  EXPECT_EQ(probe.asked, (std::vector<int>{19027, 19028, 19029}));
}

// 65530 to 65535 are six ports and 0 to 9 the other ten, so port 9 is the sixteenth and last of
// the round. A wrap to 1 would reach it after fifteen.
TEST(WaitForLocalServer, ProbesSixteenPortsWrappingAtTheTopOfTheRange) {
  TScriptedProbe probe({9});
  EXPECT_EQ(WaitForLocalServer("http://127.0.0.1:65530/", 6500, "127.0.0.1", std::ref(probe)),
            "http://127.0.0.1:9/");
  EXPECT_EQ(probe.asked.front(), 65530);
  EXPECT_EQ(probe.asked.size(), 16u);
}

TEST(WaitForLocalServer, KeepsTheUrlWhenNothingAnswersWithinTheBudget) {
  TScriptedProbe probe({19043});  // just past the sixteen ports
  EXPECT_EQ(WaitForLocalServer("http://127.0.0.1:19027/", 120, "127.0.0.1", std::ref(probe)),
            "http://127.0.0.1:19027/");
  EXPECT_EQ(probe.asked.size(), 3u * 16u);  // three 40 ms pauses fit in 120 ms
}

TEST(WaitForLocalServer, ProbesFromPort19000WhenTheUrlNamesNone) {
  TScriptedProbe probe({19000});
  // The host in the result comes from the third argument, not from the address passed in.
  EXPECT_EQ(WaitForLocalServer("http://127.0.0.1/", 6500, "10.0.0.5", std::ref(probe)), "http://10.0.0.5:19000/");
}

TEST(ProbeLocalPort, AcceptsAListeningPortOnly) {
  // Declared outside the block because the listener's destructor closes the socket at the inner
  // brace, and the same port must then be refused.
  std::uint16_t port = 0;
  {
    TListeningSocket listener;
    ASSERT_TRUE(listener.IsListening());
    port = listener.Port();
    EXPECT_TRUE(ProbeLocalPort(port));
    EXPECT_TRUE(ProbeLocalPort(port, "127.0.0.1"));
  }
  EXPECT_FALSE(ProbeLocalPort(port));
}

TEST(ProbeLocalPort, RefusesAHostThatIsNotAnIpv4Literal) {
  // The port really is open, so the refusal can only come from the host text.
  TListeningSocket listener;
  ASSERT_TRUE(listener.IsListening());
  EXPECT_FALSE(ProbeLocalPort(listener.Port(), "localhost"));
}

TEST(WaitForLocalServer, FindsARealListeningSocket) {
  TListeningSocket listener;
  ASSERT_TRUE(listener.IsListening());
  const std::string start = LocalUrl("127.0.0.1", listener.Port());
  // No probe is passed, so the default one does the work, and the starting port itself answers.
  EXPECT_EQ(WaitForLocalServer(start, 500), start);
}

}  // namespace
