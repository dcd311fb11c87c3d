// The body reader and the four field readers: which bodies count as an object, and how each reader turns
// the JSON value types into what the routes need.
#include <gtest/gtest.h>

#include <stdexcept>

#include "api/json_body.h"
#include "api_fixture.h"

namespace {

TEST(ParseJsonObject, OnlyAJsonObjectCounts) {
  for (const char* body : {"", "   \r\n\t", "not json", "{\"a\":", "[1,2]", "[{\"a\":1}]", "42", "\"text\"", "null",
                           "true", "{\"a\":1} trailing"}) {
    EXPECT_FALSE(ParseJsonObject(body).has_value()) << "body: " << body;
  }
  for (const char* body : {"{}", "  {\"a\":1}\n", "{\"nested\":{\"b\":[1]}}"}) {
    EXPECT_TRUE(ParseJsonObject(body).has_value()) << "body: " << body;
  }
}

TEST(ParseJsonObject, RejectsInvalidUtf8InsideTexts) {
  EXPECT_FALSE(ParseJsonObject("{\"full_name\":\"\xC3\x28\"}").has_value());
}

struct TIntCase {
  const char* body;
  int expected;
};

TEST(JsonInt, ConvertsEachValueType) {
  const TIntCase cases[] = {
      {R"({"v":2.5})", 2},      {R"({"v":3.5})", 4},       {R"({"v":-2.5})", -2},  {R"({"v":7})", 7},
      {R"({"v":" 42 "})", 42},  {R"({"v":"-8"})", -8},     {R"({"v":"4.2"})", 99}, {R"({"v":"abc"})", 99},
      {R"({"v":""})", 99},      {R"({"v":true})", 1},      {R"({"v":false})", 0},  {R"({"v":[1]})", 99},
      {R"({"v":{"a":1}})", 99}, {R"({"v":null})", 99},     {R"({"w":5})", 99},     {R"({"V":5})", 99},
      {R"({"v":1e20})", 99},    {R"({"v":-3e10})", 99},    {R"({"v":2147483647})", 2147483647},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(JsonInt(*ParseJsonObject(test.body), "v", 99), test.expected) << test.body;
  }
}

struct TFloatCase {
  const char* body;
  double expected;
};

TEST(JsonFloat, ConvertsEachValueType) {
  const TFloatCase cases[] = {
      {R"({"v":1.25})", 1.25},   {R"({"v":3})", 3},        {R"({"v":" 2.5 "})", 2.5}, {R"({"v":"+3"})", 3},
      {R"({"v":"-0.75"})", -0.75}, {R"({"v":"1,5"})", -1}, {R"({"v":"abc"})", -1},    {R"({"v":"nan"})", -1},
      {R"({"v":"inf"})", -1},    {R"({"v":""})", -1},      {R"({"v":"+-2"})", -1},    {R"({"v":true})", -1},
      {R"({"v":[1.5]})", -1},    {R"({"v":{}})", -1},      {R"({"v":null})", -1},     {R"({})", -1},
  };
  for (const auto& test : cases) {
    EXPECT_DOUBLE_EQ(JsonFloat(*ParseJsonObject(test.body), "v", -1), test.expected) << test.body;
  }
}

struct TBoolCase {
  const char* body;
  bool fallback;
  bool expected;
};

TEST(JsonBool, ConvertsEachValueType) {
  const TBoolCase cases[] = {
      {R"({"v":"no"})", true, false},    {R"({})", true, true},              {R"({"v":null})", true, true},
      {R"({"v":" YES "})", false, true}, {R"({"v":"True"})", false, true},   {R"({"v":"1"})", false, true},
      {R"({"v":"on"})", true, false},    {R"({"v":""})", true, false},       {R"({"v":0})", true, false},
      {R"({"v":2})", false, true},       {R"({"v":0.5})", false, true},      {R"({"v":false})", true, false},
      {R"({"v":[]})", true, true},       {R"({"v":{}})", false, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(JsonBool(*ParseJsonObject(test.body), "v", test.fallback), test.expected) << test.body;
  }
}

TEST(JsonStr, TextsAsTheyAreScalarsAsTheirJsonText) {
  const auto body = *ParseJsonObject(
      R"({"text":"  padded ","int":42,"real":4.5,"flag":true,"null":null,"list":[1],"object":{}})");
  EXPECT_EQ(JsonStr(body, "text", "d"), "  padded ");
  EXPECT_EQ(JsonStr(body, "int", "d"), "42");
  EXPECT_EQ(JsonStr(body, "real", "d"), "4.5");
  EXPECT_EQ(JsonStr(body, "flag", "d"), "true");
  EXPECT_EQ(JsonStr(body, "null", "d"), "d");
  EXPECT_EQ(JsonStr(body, "missing", "d"), "d");
  EXPECT_THROW(JsonStr(body, "list", "d"), std::runtime_error);
  EXPECT_THROW(JsonStr(body, "object", "d"), std::runtime_error);
}

TEST(FieldReaders, AnythingButAnObjectReadsAsAbsent) {
  const Json list = Json::array({1, 2});
  EXPECT_EQ(JsonStr(list, "v", "d"), "d");
  EXPECT_EQ(JsonInt(list, "v", 3), 3);
  EXPECT_DOUBLE_EQ(JsonFloat(Json(), "v", 1.5), 1.5);
  EXPECT_TRUE(JsonBool(Json(), "v", true));
}

}  // namespace
