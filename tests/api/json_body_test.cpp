// The body reader and the field readers: which bodies count as an object, how each reader turns the JSON
// value types into what the routes need, and which values they refuse.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/json_body.h"
#include "api_fixture.h"
#include "common/json_limits.h"
#include "common/money_limits.h"

namespace {

// {"v": ...} with the value inside `levels` arrays, so that the whole body nests levels + 1 deep.
std::string NestedBody(int levels) {
  // NestedBody(2) gives {"v":[[]]}, three levels deep. Zero levels would leave the key without a
  // value, which is not JSON, so a caller that wants depth 1 has to write its own body.
  return "{\"v\":" + std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']') +
         "}";
}

TEST(ParseJsonObject, OnlyAJsonObjectCounts) {
  // Valid JSON of another type is refused just like broken text, and so is an object with
  // something after it. White space around an object is accepted, as the second list shows.
  for (const char* body : {"", "   \r\n\t", "not json", "{\"a\":", "[1,2]", "[{\"a\":1}]", "42", "\"text\"", "null",
                           "true", "{\"a\":1} trailing"}) {
    EXPECT_FALSE(ParseJsonObject(body).has_value()) << "body: " << body;
  }
  for (const char* body : {"{}", "  {\"a\":1}\n", "{\"nested\":{\"b\":[1]}}"}) {
    EXPECT_TRUE(ParseJsonObject(body).has_value()) << "body: " << body;
  }
}

TEST(ParseJsonObject, RejectsInvalidUtf8InsideTexts) {
  // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it.
  EXPECT_FALSE(ParseJsonObject("{\"full_name\":\"\xC3\x28\"}").has_value());
}

TEST(ParseJsonObject, RejectsNumbersBeyondADouble) {
  // The parser reports the overflow rather than reading infinity.
  EXPECT_FALSE(ParseJsonObject(R"({"price":1e999})").has_value());
  EXPECT_FALSE(ParseJsonObject(R"({"price":-1e999})").has_value());
  // 1e308 is still below the largest double, about 1.8e308, so a large exponent alone is no reason
  // to refuse.
  EXPECT_TRUE(ParseJsonObject(R"({"price":1e308})").has_value());
}

TEST(ParseJsonObject, RefusesBodiesNestedPastTheDepthLimit) {
  struct Case {
    int depth;  // levels of arrays and objects, the body's own object included
    bool readable;
  };
  // The cases on both sides of the limit pin it exactly. The last is far deeper, to show that such
  // a body gets an ordinary refusal.
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{kMaxJsonDepth, true}, Case{kMaxJsonDepth + 1, false},
                        Case{100'000, false}}) {
    // The body's own object is one level, so depth 2 asks for one array: {"v":[]}.
    const auto body = ParseJsonObject(c.depth == 1 ? "{\"v\":1}" : NestedBody(c.depth - 1));
    EXPECT_EQ(body.has_value(), c.readable) << c.depth << " levels";
  }
  // Objects count as levels just as arrays do.
  std::string objects = "1";
  // The innermost 1 is not a level, so the loop gives exactly the greatest depth allowed, and the
  // one object added below goes past it.
  for (int level = 0; level < kMaxJsonDepth; ++level) objects = "{\"k\":" + objects + "}";
  EXPECT_TRUE(ParseJsonObject(objects).has_value());
  EXPECT_FALSE(ParseJsonObject("{\"k\":" + objects + "}").has_value());
}

TEST(ParseJsonWithinDepth, CountsLevelsOfAnyTopLevelValue) {
  struct Case {
    std::string text;
    int max_depth;
    bool readable;
  };
  // A plain value has depth 0 and an empty array already has 1. In [[1],{"a":[]}] the outer array,
  // the object and the array inside it make three levels, so a limit of 3 takes it and 2 does not.
  // The last four rows are refused for their text, however much depth is allowed.
  const Case cases[] = {
      {"7", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {"[[1],{\"a\":[]}]", 3, true},
      {"[[1],{\"a\":[]}]", 2, false},
      {"[{\"a\":[{}]}]", 3, false},
      {"[{\"a\":[{}]}]", 4, true},
      {"[1,", 4, false},
      {"", 4, false},
      {"{} {}", 4, false},
      {"[\"\xff\"]", 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseJsonWithinDepth(c.text, c.max_depth).has_value(), c.readable) << c.text << " / " << c.max_depth;
  }
  EXPECT_EQ(*ParseJsonWithinDepth(R"({"b":[1,{"c":null}],"a":"x"})"),
            Json::parse(R"({"b":[1,{"c":null}],"a":"x"})")) << "the value is built in full, keys in order";
}

TEST(ParseJsonWithinDepth, ReadsALongArrayOfObjectsWhole) {
  // A team-sync queue or an import arrives as one such array.
  const Json many(std::vector<Json>(200000, Json{{"path", "/api/checkin"}, {"body", Json::object()}}));
  // Only depth is limited, not length: these 200000 entries nest just three levels, the array, an
  // object and the empty object in it.
  const std::optional<Json> parsed = ParseJsonWithinDepth(many.dump());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, many);
}

// The body is JSON text rather than a built value, so each case goes through the parser as a
// request's body would.
struct TIntCase {
  const char* body;
  int expected;
};

TEST(JsonInt, ConvertsEachValueType) {
  // The default of 99 appears in no body, so getting it back shows that the reader fell back.
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A fraction written as text is
  // not rounded but takes the default, and keys are matched by case.
  const TIntCase cases[] = {
      {R"({"v":2.5})", 2},     {R"({"v":3.5})", 4},    {R"({"v":-2.5})", -2},  {R"({"v":7})", 7},
      {R"({"v":" 42 "})", 42}, {R"({"v":"-8"})", -8},  {R"({"v":"+8"})", 8},   {R"({"v":"4.2"})", 99},
      {R"({"v":"abc"})", 99},  {R"({"v":""})", 99},    {R"({"v":"+-8"})", 99}, {R"({"v":"12abc"})", 99},
      {R"({"v":true})", 1},    {R"({"v":false})", 0},  {R"({"v":null})", 99},  {R"({"w":5})", 99},
      {R"({"V":5})", 99},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(JsonInt(*ParseJsonObject(test.body), "v", 99), test.expected) << test.body;
  }
}

TEST(JsonInt, TakesThe32BitRangeAndRefusesBeyondIt) {
  // Rounding comes before the range check, so 2147483646.6 becomes 2147483647 and is taken. The
  // smallest value is written as a subtraction because 2147483648 by itself does not fit an int.
  const TIntCase taken[] = {
      {R"({"v":2147483647})", 2147483647},     {R"({"v":-2147483648})", -2147483647 - 1},
      {R"({"v":"2147483647"})", 2147483647},   {R"({"v":" -2147483648 "})", -2147483647 - 1},
      {R"({"v":2147483646.6})", 2147483647},   {R"({"v":-2147483648.4})", -2147483647 - 1},
  };
  for (const auto& test : taken) EXPECT_EQ(JsonInt(*ParseJsonObject(test.body), "v", 99), test.expected) << test.body;
  // A number written as text but out of range is refused, unlike unreadable text, which takes the
  // default. 2147483647.5 rounds to 2147483648 and so falls outside. 18446744073709551615 would
  // become -1 if it were simply cut down to 32 bits.
  for (const char* body : {R"({"v":2147483648})", R"({"v":-2147483649})", R"({"v":"2147483648"})",
                           R"({"v":"-2147483649"})", R"({"v":"9999999999"})", R"({"v":"-5000000000"})",
                           R"({"v":18446744073709551615})", R"({"v":-9223372036854775808})", R"({"v":3e9})",
                           R"({"v":-5e9})", R"({"v":2147483647.5})", R"({"v":[1]})", R"({"v":{"a":1}})"}) {
    EXPECT_THROW(JsonInt(*ParseJsonObject(body), "v", 99), TBadFieldValue) << body;
  }
  // JSON text cannot express these values, so they are put into the object directly.
  for (const double number : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(JsonInt(Json{{"v", number}}, "v", 99), TBadFieldValue) << number;
  }
}

struct TFloatCase {
  const char* body;
  double expected;
};

TEST(JsonFloat, ConvertsEachValueType) {
  // Here -1 marks the fallback. Unlike in the integer reader, true is not turned into 1, and a
  // decimal comma makes the text unreadable.
  const TFloatCase cases[] = {
      {R"({"v":1.25})", 1.25},     {R"({"v":3})", 3},      {R"({"v":" 2.5 "})", 2.5}, {R"({"v":"+3"})", 3},
      {R"({"v":"-0.75"})", -0.75}, {R"({"v":"1,5"})", -1}, {R"({"v":"abc"})", -1},    {R"({"v":""})", -1},
      {R"({"v":"+-2"})", -1},      {R"({"v":true})", -1},  {R"({"v":null})", -1},     {R"({})", -1},
      {R"({"v":1e308})", 1e308},   {R"({"v":"2e5"})", 2e5},
  };
  for (const auto& test : cases) {
    EXPECT_DOUBLE_EQ(JsonFloat(*ParseJsonObject(test.body), "v", -1), test.expected) << test.body;
  }
}

TEST(JsonFloat, RefusesWhatIsNotAFiniteNumber) {
  // Texts that spell infinity or NaN are refused in whatever case or padding is listed here, and
  // so is 1e999, which overflows. Falling back to the default would hide them, as happens with
  // "abc".
  for (const char* body : {R"({"v":"1e999"})", R"({"v":"-1e999"})", R"({"v":"inf"})", R"({"v":"-Infinity"})",
                           R"({"v":"nan"})", R"({"v":" NaN "})", R"({"v":[1.5]})", R"({"v":{}})"}) {
    EXPECT_THROW(JsonFloat(*ParseJsonObject(body), "v", -1), TBadFieldValue) << body;
  }
  // A value built in the program rather than parsed can hold infinity or NaN.
  for (const double number : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(JsonFloat(Json{{"v", number}}, "v", -1), TBadFieldValue) << number;
  }
}

TEST(JsonMoney, TakesAmountsUpToTheCeilingEitherSideOfZero) {
  const auto money = [](double amount) { return Json{{"v", amount}}; };
  EXPECT_DOUBLE_EQ(JsonMoney(money(kMoneyCeiling), "v", 0), kMoneyCeiling);
  EXPECT_DOUBLE_EQ(JsonMoney(money(-kMoneyCeiling), "v", 0), -kMoneyCeiling);
  EXPECT_DOUBLE_EQ(JsonMoney(money(1499.99), "v", 0), 1499.99);
  EXPECT_DOUBLE_EQ(JsonMoney(Json{{"v", "999999999.99"}}, "v", 0), 999999999.99);
  EXPECT_DOUBLE_EQ(JsonMoney(Json{{"v", "lots"}}, "v", 5), 5) << "an unreadable text still takes the default";
  EXPECT_DOUBLE_EQ(JsonMoney(Json::object(), "v", 5), 5);
  // One hundredth past the ceiling is enough to be refused, on either side of zero, and an amount
  // sent as text is held to the same ceiling as a number.
  for (const Json& body : {money(kMoneyCeiling + 0.01), money(-kMoneyCeiling - 0.01), money(1e308), money(-1e308),
                           Json{{"v", "1000000000.01"}}, Json{{"v", "1e12"}}}) {
    EXPECT_THROW(JsonMoney(body, "v", 0), TBadFieldValue) << body.dump();
  }
  EXPECT_THROW(JsonMoney(Json{{"v", std::numeric_limits<double>::infinity()}}, "v", 0), TBadFieldValue);
}

struct TBoolCase {
  const char* body;
  bool fallback;
  bool expected;
};

TEST(JsonBool, ConvertsEachValueType) {
  // Where the value decides, the fallback is the opposite of the expected result, so a reader that
  // merely returned the fallback would fail. Only a missing key and null take it. An empty text
  // and "on" read as false, and any nonzero number, even 0.5, reads as true.
  const TBoolCase cases[] = {
      {R"({"v":"no"})", true, false},    {R"({})", true, true},              {R"({"v":null})", true, true},
      {R"({"v":" YES "})", false, true}, {R"({"v":"True"})", false, true},   {R"({"v":"1"})", false, true},
      {R"({"v":"on"})", true, false},    {R"({"v":""})", true, false},       {R"({"v":0})", true, false},
      {R"({"v":2})", false, true},       {R"({"v":0.5})", false, true},      {R"({"v":false})", true, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(JsonBool(*ParseJsonObject(test.body), "v", test.fallback), test.expected) << test.body;
  }
}

TEST(JsonStr, TextsAsTheyAreScalarsAsTheirJsonText) {
  const auto body = *ParseJsonObject(
      R"({"text":"  padded ","int":42,"real":4.5,"flag":true,"null":null,"list":[1],"object":{}})");
  // The padding stays, whereas the number and yes-or-no readers ignore it.
  EXPECT_EQ(JsonStr(body, "text", "d"), "  padded ");
  EXPECT_EQ(JsonStr(body, "int", "d"), "42");
  EXPECT_EQ(JsonStr(body, "real", "d"), "4.5");
  EXPECT_EQ(JsonStr(body, "flag", "d"), "true");
  EXPECT_EQ(JsonStr(body, "null", "d"), "d");
  EXPECT_EQ(JsonStr(body, "missing", "d"), "d");
}

TEST(FieldReaders, RefuseAListOrAnObjectWhereOneValueBelongs) {
  const auto body = *ParseJsonObject(R"({"list":[1],"empty_list":[],"object":{"a":1},"empty_object":{}})");
  // Empty lists and objects are refused too, rather than being treated as absent.
  for (const char* key : {"list", "empty_list", "object", "empty_object"}) {
    EXPECT_THROW(JsonStr(body, key, "d"), TBadFieldValue) << key;
    EXPECT_THROW(JsonInt(body, key, 0), TBadFieldValue) << key;
    EXPECT_THROW(JsonFloat(body, key, 0), TBadFieldValue) << key;
    EXPECT_THROW(JsonMoney(body, key, 0), TBadFieldValue) << key;
    EXPECT_THROW(JsonBool(body, key, true), TBadFieldValue) << key;
  }
  try {
    // The loop above has shown that this call throws, so the check in the handler is reached. The
    // exception carries the key, which lets a caller name the field at fault.
    JsonStr(body, "list", "d");
  } catch (const TBadFieldValue& refused) {
    EXPECT_EQ(refused.key(), "list");
  }
}

TEST(FieldReaders, AnythingButAnObjectReadsAsAbsent) {
  // The container itself is of the wrong type here, not the field in it. The readers then return
  // the default instead of throwing, and a null value, as Json() gives, is treated the same way.
  const Json list = Json::array({1, 2});
  EXPECT_EQ(JsonStr(list, "v", "d"), "d");
  EXPECT_EQ(JsonInt(list, "v", 3), 3);
  EXPECT_DOUBLE_EQ(JsonFloat(Json(), "v", 1.5), 1.5);
  EXPECT_TRUE(JsonBool(Json(), "v", true));
}

}  // namespace
