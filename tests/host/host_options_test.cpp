/*
 * Checks the command-line parser from both sides: one table of lines it must accept, with the
 * options they produce, and one of lines it must refuse, with a piece of the error they give. Each
 * row runs as a test of its own through a parameterised fixture. A last test looks for the option
 * names in the usage text.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TOptionsCase {
  const char* name;
  std::vector<std::string> args;
  std::string app_dir;
  int first_port;
  std::string bind_address;
  bool show_help;
};

void PrintTo(const TOptionsCase& c, std::ostream* os) { *os << c.name; }

class HostOptionsTest : public testing::TestWithParam<TOptionsCase> {};

TEST_P(HostOptionsTest, ReadsValidCommandLines) {
  const auto& c = GetParam();
  THostOptions options;
  std::string error;
  // ASSERT ends the case on a refusal, since the comparisons below would then mean little.
  ASSERT_TRUE(ParseHostOptions(c.args, options, error)) << error;
  EXPECT_EQ(options.app_dir, c.app_dir);
  EXPECT_EQ(options.first_port, c.first_port);
  EXPECT_EQ(options.bind_address, c.bind_address);
  EXPECT_EQ(options.show_help, c.show_help);
}

// A value may be the next argument or follow "=". The next argument is taken as it stands, so
// "--app-dir --headless" names a folder called --headless. Headless switches are accepted but
// leave these four options alone.
INSTANTIATE_TEST_SUITE_P(
    Table, HostOptionsTest,
    testing::Values(
        TOptionsCase{"Defaults", {}, "", 19027, "0.0.0.0", false},
        TOptionsCase{"SeparateValues",
                     {"--app-dir", "/srv/club", "--port", "20000", "--bind", "127.0.0.1"},
                     "/srv/club", 20000, "127.0.0.1", false},
        TOptionsCase{"JoinedValues", {"--app-dir=rel/dir", "--port=1", "--bind=192.168.1.20"},
                     "rel/dir", 1, "192.168.1.20", false},
        TOptionsCase{"HighestPort", {"--port", "65520"}, "", 65520, "0.0.0.0", false},
        TOptionsCase{"HeadlessSwitchesPassThrough", {" --HEADLESS ", "--server-only", "--port", "19100"},
                     "", 19100, "0.0.0.0", false},
        TOptionsCase{"Help", {"--help"}, "", 19027, "0.0.0.0", true},
        TOptionsCase{"ShortHelp", {"--port", "19030", "-h"}, "", 19030, "0.0.0.0", true},
        TOptionsCase{"ValueThatLooksLikeAnOption", {"--app-dir", "--headless"}, "--headless", 19027,
                     "0.0.0.0", false}),
    [](const testing::TestParamInfo<TOptionsCase>& info) { return std::string(info.param.name); });

struct TRefusedCase {
  const char* name;
  std::vector<std::string> args;
  const char* message_part;
};

void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.name; }

class HostOptionsRefusedTest : public testing::TestWithParam<TRefusedCase> {};

TEST_P(HostOptionsRefusedTest, NamesTheMistake) {
  const auto& c = GetParam();
  THostOptions options;
  std::string error;
  EXPECT_FALSE(ParseHostOptions(c.args, options, error));
  // Only a part of the message is compared, so the rest of its wording can change.
  EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
}

// 65521 is one past the highest port the first table accepts. A blank before the port is refused,
// although a headless switch may have blanks around it. A missing folder and an empty one give
// different messages.
INSTANTIATE_TEST_SUITE_P(
    Table, HostOptionsRefusedTest,
    testing::Values(TRefusedCase{"Unknown", {"--verbose"}, "unknown argument \"--verbose\""},
                    TRefusedCase{"HeadlessWithValue", {"--headless=1"}, "unknown argument \"--headless=1\""},
                    TRefusedCase{"PortMissing", {"--port"}, "--port needs a value"},
                    TRefusedCase{"AppDirMissing", {"--headless", "--app-dir"}, "--app-dir needs a value"},
                    TRefusedCase{"AppDirEmpty", {"--app-dir="}, "--app-dir needs a folder"},
                    TRefusedCase{"PortZero", {"--port", "0"}, "from 1 to 65520"},
                    TRefusedCase{"PortTooHigh", {"--port", "65521"}, "from 1 to 65520"},
                    TRefusedCase{"PortNotANumber", {"--port", "19o27"}, "not \"19o27\""},
                    TRefusedCase{"PortWithBlank", {"--port", " 19027"}, "from 1 to 65520"},
                    TRefusedCase{"BindHostName", {"--bind", "localhost"}, "IPv4 address"},
                    TRefusedCase{"BindIpv6", {"--bind=::1"}, "IPv4 address"}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.name); });

// The default port 19027 is looked for as well, so changing it means changing the usage text too.
TEST(HostUsageText, ListsEveryOption) {
  const std::string usage = HostUsageText();
  for (const char* option : {"--headless", "--headless-server", "--server-only", "ZEVARO_HEADLESS", "--app-dir DIR",
                             "--port N", "--bind ADDRESS", "--help", "19027"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
