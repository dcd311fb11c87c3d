/*
 * Checks how outbound URLs are redirected by prefix and where the vendor service's base address
 * comes from. The parsing and matching tests build their own TUrlMap from literals, so they share
 * no state. The process-wide map is filled from ZEVARO_URL_MAP once, so its tests run in child
 * processes that set the variable before the first lookup. ApiBase() is expected to follow its
 * variable on each call, so that test changes this process's environment and puts it back at the
 * end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "suite/services/api_base.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/url_map.h"

namespace {

// Flattens the map to text so that one vector comparison covers the prefixes, the replacements and
// the order of Entries().
std::vector<std::string> Describe(const TUrlMap& map) {
  std::vector<std::string> described;
  for (const TUrlMapEntry& entry : map.Entries()) described.push_back(entry.prefix + " -> " + entry.replacement);
  return described;
}

TEST(UrlMap, ParsesPairsAndSkipsWhatIsNotOne) {
  struct TCase {
    const char* text;
    std::vector<std::string> entries;  // longest prefix first
    std::vector<std::string> ignored;
  };
  // Blank pieces between commas vanish without a report, while a piece with no "=" or nothing
  // before it is reported, trimmed. A repeated prefix keeps its last replacement (port 7 beats
  // port 6), and an empty replacement is still an entry.
  const TCase cases[] = {
      {"", {}, {}},
      {" , ,, ", {}, {}},
      {"https://api.paystack.co=http://127.0.0.1:9000",
       {"https://api.paystack.co -> http://127.0.0.1:9000"},
       {}},
      {"  https://a.example = http://127.0.0.1:1/a  ,https://bb.example=http://127.0.0.1:2,",
       {"https://bb.example -> http://127.0.0.1:2", "https://a.example -> http://127.0.0.1:1/a"},
       {}},
      // Split at the first "=": a query string in the replacement stays whole.
      {"https://x.example/q=http://127.0.0.1:3/q?a=b", {"https://x.example/q -> http://127.0.0.1:3/q?a=b"}, {}},
      {"no-equals-sign, =http://127.0.0.1:4 , https://ok.example=http://127.0.0.1:5",
       {"https://ok.example -> http://127.0.0.1:5"},
       {"no-equals-sign", "=http://127.0.0.1:4"}},
      {"https://dup.example=http://127.0.0.1:6,https://dup.example=http://127.0.0.1:7",
       {"https://dup.example -> http://127.0.0.1:7"},
       {}},
      {"https://gone.example=", {"https://gone.example -> "}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> ignored;
    const TUrlMap map = TUrlMap::Parse(c.text, &ignored);
    EXPECT_EQ(Describe(map), c.entries);
    EXPECT_EQ(ignored, c.ignored);
  }
}

// The verify URL matches both Paystack prefixes. The longer one wins and the rest is appended to
// its replacement: ".../tx" plus "/verify/R1". Matching is case-sensitive, so the capitalised URL
// stays as it is.
TEST(UrlMap, TheLongestMatchingPrefixIsReplaced) {
  const TUrlMap map = TUrlMap::Parse(
      "https://api.paystack.co=http://127.0.0.1:9000,"
      "https://api.paystack.co/transaction=http://127.0.0.1:9001/tx,"
      "https://api.zevarocode.com/=http://127.0.0.1:9002/vendor/");
  struct TCase {
    const char* url;
    const char* mapped;
  };
  const TCase cases[] = {
      {"https://api.paystack.co/charge", "http://127.0.0.1:9000/charge"},
      {"https://api.paystack.co/transaction/verify/R1", "http://127.0.0.1:9001/tx/verify/R1"},
      {"https://api.paystack.co", "http://127.0.0.1:9000"},
      {"https://api.zevarocode.com/api/suite/x", "http://127.0.0.1:9002/vendor/api/suite/x"},
      {"https://api.zevarocode.com", "https://api.zevarocode.com"},  // shorter than the prefix
      {"HTTPS://API.PAYSTACK.CO/charge", "HTTPS://API.PAYSTACK.CO/charge"},
      {"https://api.twilio.com/2010-04-01", "https://api.twilio.com/2010-04-01"},
  };
  for (const TCase& c : cases) EXPECT_EQ(map.Apply(c.url), c.mapped) << c.url;
  EXPECT_EQ(TUrlMap().Apply("https://api.paystack.co/charge"), "https://api.paystack.co/charge");
}

// The process map is read once, so this runs in a fresh copy of the test program (a death test's child)
// where nothing has read it yet.
TEST(UrlMapDeathTest, TheProcessMapIsReadOnceAnnouncedAndItsBadEntriesReported) {
  // The threadsafe style starts the test program again for the child. A plain fork would inherit a
  // map that an earlier test had already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code carries the child's verdict: 0 needs the first value to survive the second
  // setenv and the startup line to count one prefix. The pattern is matched against the child's
  // stderr, and (.|\n)* spans the lines between the two reports.
  EXPECT_EXIT(
      {
        setenv("ZEVARO_URL_MAP", "https://a.example=http://127.0.0.1:1, broken ,=http://127.0.0.1:2", 1);
        const std::optional<std::string> line = UrlMapStartupLine();
        setenv("ZEVARO_URL_MAP", "https://b.example=http://127.0.0.1:3", 1);
        const bool read_once = ProcessUrlMap().Apply("https://a.example/x") == "http://127.0.0.1:1/x" &&
                               ProcessUrlMap().Apply("https://b.example/x") == "https://b.example/x";
        std::exit(read_once && line == "[ZevaroCode] Outbound URL map: 1 prefix(es) redirected" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "ignoring \"broken\"(.|\n)*ignoring \"=http://127.0.0.1:2\"");
}

TEST(UrlMapDeathTest, NothingIsAnnouncedWithoutTheVariable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An empty pattern accepts whatever is on stderr, so the exit code alone decides here.
  EXPECT_EXIT(
      {
        unsetenv("ZEVARO_URL_MAP");
        std::exit(!UrlMapStartupLine() && ProcessUrlMap().Empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ApiBase, ComesFromTheEnvironmentWithoutItsTrailingSlash) {
  struct TCase {
    std::optional<std::string> variable;
    std::string base;
  };
  const TCase cases[] = {
      {std::nullopt, provider_hosts::kVendorService},
      {"", provider_hosts::kVendorService},
      {"   ", provider_hosts::kVendorService},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {" http://127.0.0.1:8080\\ ", "http://127.0.0.1:8080"},
      {"http://127.0.0.1:8080//", "http://127.0.0.1:8080/"},  // only one is removed
      {"http://127.0.0.1:8080/vendor", "http://127.0.0.1:8080/vendor"},
  };
  const char* saved = getenv("ZEVARO_API_BASE");
  // Copied into a string because setenv and unsetenv may invalidate the pointer getenv returned.
  const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const TCase& c : cases) {
    // No value means the variable is absent, which is a different case from the empty string.
    if (c.variable) {
      setenv("ZEVARO_API_BASE", c.variable->c_str(), 1);
    } else {
      unsetenv("ZEVARO_API_BASE");
    }
    EXPECT_EQ(ApiBase(), c.base) << c.variable.value_or("(unset)");
  }
  // A variable that was absent at the start is removed again, not left empty, so later tests see
  // the environment they would have had.
  if (original) {
    setenv("ZEVARO_API_BASE", original->c_str(), 1);
  } else {
    unsetenv("ZEVARO_API_BASE");
  }
}

}  // namespace
