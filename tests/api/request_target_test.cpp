// The request target read into path and query as the program has always read it: percent escapes in the
// path, "+" as a blank only in the query, "%uXXXX", the rules for odd pairs, and targets refused as unreadable.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "http/request_target.h"

namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

struct TTargetCase {
  std::string sent;
  std::string target;
  std::string path;
  TPairs params;  // in the order the server keeps them: by name, then by arrival
};

TPairs PairsOf(const THttpParams& params) { return TPairs(params.begin(), params.end()); }

TEST(RequestTarget, PathAndQueryAreDecodedAsBefore) {
  const TTargetCase cases[] = {
      {"/api/state", "/api/state", "/api/state", {}},
      {"/a%20b+c?x=1+2&y=%41%u00e9&x=3", "/a%20b+c?x=1+2&y=%41%u00e9&x=3", "/a b+c",
       {{"x", "1 2"}, {"x", "3"}, {"y", "A\xC3\xA9"}}},
      {"/api/export/csv?type=%20Attendance%20", "/api/export/csv?type=%20Attendance%20", "/api/export/csv",
       {{"type", " Attendance "}}},
      {"/p%2Fq%zz%u12", "/p%2Fq%zz%u12", "/p/q%zz%u12", {}},
      {"/p?%2B=%2b", "/p?%2B=%2b", "/p", {{"+", "+"}}},
      {"/p?a=b=c&a=b=c&z", "/p?a=b=c&a=b=c&z", "/p", {{"a", "c"}, {"z", ""}}},
      {"/p?=x&k", "/p?=x&k", "/p", {{"k", ""}, {"x", ""}}},
      {"/p?&&x=1&", "/p?&&x=1&", "/p", {{"x", "1"}}},
      {"/p?x=1#frag", "/p?x=1", "/p", {{"x", "1"}}},
      {"/p#frag?x=1", "/p", "/p", {}},
      {"/a??b", "/a??b", "/a", {{"b", ""}}},
      {"?q=1", "?q=1", "q=1", {}},
      {"/%u4e2d%uD800x", "/%u4e2d%uD800x", "/\xE4\xB8\xADx", {}},
  };
  for (const auto& test : cases) {
    THttpRequest request;
    EXPECT_TRUE(ReadRequestTarget(test.sent, request)) << test.sent;
    EXPECT_EQ(request.target, test.target) << test.sent;
    EXPECT_EQ(request.path, test.path) << test.sent;
    EXPECT_EQ(PairsOf(request.params), test.params) << test.sent;
  }
}

TEST(RequestTarget, MoreThanOneQuestionMarkBetweenPartsIsUnreadable) {
  for (const char* sent : {"/a?b?c", "/api/state?x=1?y=2", "/?a?b?"}) {
    THttpRequest request;
    EXPECT_FALSE(ReadRequestTarget(sent, request)) << sent;
  }
}

TEST(RequestTarget, ANulEscapeIsKeptAsAByte) {
  THttpRequest request;
  ASSERT_TRUE(ReadRequestTarget("/%00x", request));
  EXPECT_EQ(request.path, std::string("/\0x", 3));
}

TEST(RequestTarget, TheFirstOfRepeatedParametersIsTheOneRead) {
  THttpRequest request;
  ASSERT_TRUE(ReadRequestTarget("/api/receipt?id=GF-PAY-002&format=json&id=GF-PAY-001", request));
  EXPECT_EQ(request.get_param_value("id"), "GF-PAY-002");
  EXPECT_EQ(request.get_param_value("format"), "json");
  EXPECT_EQ(request.get_param_value("missing"), "");
}

}  // namespace
