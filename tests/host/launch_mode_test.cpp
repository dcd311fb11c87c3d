/*
 * Checks the decision to start headless and the environment lookups, with and without regard to
 * case. The decision is tested from a table that passes the variable's value in directly and
 * touches no environment; the lookup tests set real variables for the length of a test.
 */
#include "host/launch_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace {

struct THeadlessCase {
  const char* name;
  std::vector<std::string> args;
  // nullopt stands for a variable that is not set, which the table keeps apart from an empty one.
  std::optional<std::string> variable;
  bool headless;
};

void PrintTo(const THeadlessCase& c, std::ostream* os) { *os << c.name; }

class HeadlessLaunchTest : public testing::TestWithParam<THeadlessCase> {};

TEST_P(HeadlessLaunchTest, DecidesFromArgumentsThenVariable) {
  const auto& c = GetParam();
  EXPECT_EQ(IsHeadlessLaunch(c.args, c.variable), c.headless);
}

// Switches match with capitals and surrounding blanks ignored, but the variable must be exactly
// "1": "true" and "1 " do not count. A switch is enough by itself, even when the variable says
// "0".
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessLaunchTest,
    testing::Values(
        THeadlessCase{"NoArgumentsNoVariable", {}, std::nullopt, false},
        THeadlessCase{"Headless", {"--headless"}, std::nullopt, true},
        THeadlessCase{"HeadlessServer", {"--headless-server"}, std::nullopt, true},
        THeadlessCase{"ServerOnly", {"--server-only"}, std::nullopt, true},
        THeadlessCase{"CapitalsAndBlanks", {"  --HEADLESS \t"}, std::nullopt, true},
        THeadlessCase{"AmongOtherArguments", {"--port", "19100", "--Server-Only"}, std::nullopt, true},
        THeadlessCase{"WithValueIsNotTheSwitch", {"--headless=1"}, std::nullopt, false},
        THeadlessCase{"SingleDash", {"-headless"}, std::nullopt, false},
        THeadlessCase{"VariableOne", {}, std::string("1"), true},
        THeadlessCase{"VariableTrue", {}, std::string("true"), false},
        THeadlessCase{"VariableYes", {}, std::string("yes"), false},
        THeadlessCase{"VariableLeadingBlank", {}, std::string(" 1"), false},
        THeadlessCase{"VariableTrailingBlank", {}, std::string("1 "), false},
        THeadlessCase{"VariableEmpty", {}, std::string(""), false},
        THeadlessCase{"VariableZeroButSwitch", {"--headless"}, std::string("0"), true}),
    [](const testing::TestParamInfo<THeadlessCase>& info) { return std::string(info.param.name); });

// Restores the variables a test sets, so the rest of the run sees the environment it started with.
class ScopedVariable {
 public:
  // The 1 lets setenv replace an existing value. Only the pointer to the name is kept, so the name
  // must outlive the object, as string literals do.
  ScopedVariable(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedVariable() { unsetenv(name_); }

 private:
  const char* name_;
};

TEST(EnvironmentValueAnyCase, MatchesTheNameWithoutRegardToCase) {
  ScopedVariable lower("zevaro_test_switch", "1");
  EXPECT_EQ(EnvironmentValueAnyCase("ZEVARO_TEST_SWITCH"), std::optional<std::string>("1"));
  EXPECT_EQ(EnvironmentValue("ZEVARO_TEST_SWITCH"), std::nullopt);
}

TEST(EnvironmentValueAnyCase, PrefersTheExactSpelling) {
  ScopedVariable lower("zevaro_test_switch", "lower");
  // Both spellings are now set side by side, so a lookup that settled for a loose match could
  // return "lower".
  ScopedVariable exact("ZEVARO_TEST_SWITCH", "exact");
  EXPECT_EQ(EnvironmentValueAnyCase("ZEVARO_TEST_SWITCH"), std::optional<std::string>("exact"));
}

TEST(EnvironmentValueAnyCase, UnsetIsNothingAndEmptyIsEmpty) {
  EXPECT_EQ(EnvironmentValueAnyCase("ZEVARO_TEST_NEVER_SET"), std::nullopt);
  ScopedVariable empty("ZEVARO_TEST_EMPTY", "");
  // An empty value must come back as a value, not as nothing; here the set name is the one in
  // capitals.
  EXPECT_EQ(EnvironmentValueAnyCase("zevaro_test_empty"), std::optional<std::string>(""));
}

}  // namespace
