// Amounts on their way to a gateway, and the references charges are made with.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "suite/services/payments/payment_amount.h"
#include "suite/services/payments/payment_reference.h"

namespace {

// An empty optional stands for an amount that is too large or not finite; 0 stands for one that is
// missing, not a number or not positive.
struct TAmountCase {
  const char* body;  // the request body holding "amount"
  std::optional<std::int64_t> hundredths;
};

// Expected values follow the decimal digits, not the binary double: 1.005 is 100.5 hundredths and
// rounds up to 101. The upper limit is inclusive, so 10000000 gives 1000000000 and one hundredth
// more gives nothing.
TEST(PaymentAmount, ReadsTheNumberTheClientWroteIntoExactHundredths) {
  const TAmountCase cases[] = {
      {R"({"amount":1500.5})", 150050},
      {R"({"amount":1500})", 150000},
      {R"({"amount":0.3})", 30},
      {R"({"amount":0.30000000000000004})", 30},  // what 0.1 + 0.2 gives in binary
      {R"({"amount":1.005})", 101},               // 1.005 * 100 is 100.4999... in binary
      {R"({"amount":4.35})", 435},                // 434.99999... in binary
      {R"({"amount":19.99})", 1999},
      {R"({"amount":0.005})", 1},
      {R"({"amount":0.004})", 0},
      {R"({"amount":1e3})", 100000},
      {R"({"amount":1.5E-1})", 15},
      {R"({"amount":9999999.99})", 999999999},
      {R"({"amount":10000000})", 1000000000},
      {R"({"amount":10000000.0})", 1000000000},
      {R"({"amount":10000000.01})", std::nullopt},
      {R"({"amount":123456789012345678})", std::nullopt},
      {R"({"amount":18446744073709551615})", std::nullopt},
      {R"({"amount":1e20})", std::nullopt},
      // Not a positive number: read as 0, which the routes refuse with their own message.
      {R"({"amount":0})", 0},
      {R"({"amount":-5})", 0},
      {R"({"amount":-0.5})", 0},
      {R"({"amount":-1e300})", 0},
      {R"({"amount":"12.50"})", 0},
      {R"({"amount":true})", 0},
      {R"({"amount":null})", 0},
      {R"({"amount":[5]})", 0},
      {R"({})", 0},
  };
  for (const TAmountCase& c : cases) {
    // Parsing the body text here sends the number through the JSON parser first, as a request
    // would, so integers, unsigned integers and doubles are all exercised.
    EXPECT_EQ(AmountHundredths(TJson::parse(c.body), "amount"), c.hundredths) << c.body;
  }
  // Not from a request body, whose parser refuses them, but from any other caller.
  for (const double value : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(AmountHundredths(TJson{{"amount", value}}, "amount"), std::nullopt) << value;
  }
  // Negative infinity counts as not positive and reads as 0, unlike its positive counterpart
  // above.
  EXPECT_EQ(AmountHundredths(TJson{{"amount", -std::numeric_limits<double>::infinity()}}, "amount"), 0);
}

TEST(PaymentAmount, ParsesDecimalTextWithRoundingHalfAwayFromZero) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"1500.5", 150050}, {"0.10", 10},      {".5", 50},        {"5.", 500},          {"007.25", 725},
      {"1.005E2", 10050}, {"-0.015", -2},    {"-2", -200},      {"0.0049", 0},        {"0.0000001e7", 100},
      {"1e-999999", 0},   {"1e999999", std::nullopt},           {"", std::nullopt},   {"-", std::nullopt},
      {"1e", std::nullopt}, {"1.2.3", std::nullopt},            {"12 ", std::nullopt}, {"abc", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& [text, hundredths] : cases) EXPECT_EQ(HundredthsFromDecimal(text), hundredths) << text;
}

// The -5 row guards the sign: its whole part is 0, so integer division alone would print it
// without the minus.
TEST(PaymentAmount, WritesHundredthsWithTwoDecimals) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {150050, "1500.50"}, {1250, "12.50"}, {5, "0.05"}, {0, "0.00"}, {-5, "-0.05"}, {1000000000, "10000000.00"}};
  for (const auto& [hundredths, text] : cases) EXPECT_EQ(DecimalFromHundredths(hundredths), text);
}

TEST(PaymentReference, ManyInOneSecondAreAllDifferent) {
  const std::regex form("MERCH_[0-9]{14}_[0-9]{16}");
  std::set<std::string> seen;
  // If the 16 digits are drawn uniformly, 20000 of them collide with a chance of about 2 in 100
  // million, so a repeat means the generator is at fault, not bad luck.
  constexpr int kCharges = 20000;
  for (int i = 0; i < kCharges; ++i) {
    const std::string reference = NewPaymentReference();
    // Must stop the test on a mismatch: the substr below relies on the fixed layout, where
    // "MERCH_", 14 digits and "_" take up the first 21 characters, and it throws on a shorter
    // string.
    ASSERT_TRUE(std::regex_match(reference, form)) << reference;
    // The random part alone must not repeat, whatever second the calls fell in.
    EXPECT_TRUE(seen.insert(reference.substr(21)).second) << reference;
  }
}

// Dots are fine inside an id, as in "ref-1.a=b", but "." and ".." alone are path steps and must be
// refused.
TEST(PaymentReference, OnlyPlainIdsMayGoIntoAProviderPath) {
  for (const char* id : {"MERCH_20250301140509_417", "5O190127TN364715T", "ref-1.a=b", "x"}) {
    EXPECT_TRUE(IsPlainPaymentId(id)) << id;
  }
  // Made of a letter that is otherwise allowed, so its length is the sole reason to refuse it.
  const std::string too_long(129, 'a');
  for (const std::string& id : {std::string("../admin"), std::string(".."), std::string("."), std::string("a/b"),
                                std::string("a?x=1"), std::string("a#b"), std::string("a%2Fb"), std::string("a b"),
                                std::string("a\\b"), std::string("a\nb"), std::string(""), too_long}) {
    EXPECT_FALSE(IsPlainPaymentId(id)) << id;
  }
}

}  // namespace
