// GET /api/state in its light form (without the member list) and the tag a desk revalidates either form
// with: the same tag while nothing changes, a new one after a check-in, and 304 without a body for a client
// that already holds the current document.
#include "api_fixture.h"
#include "raw_connection.h"

namespace {

class StateRevalidation : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    const int month = AddPlan("Monthly", "Membership", 30, 2500);
    amy_ = Register("Amy \"The Rock\" Wanjiru", month)["member"]["id"].get<int>();
    Register("Ben", month);
    PostJson("/api/checkin", {{"member_id", amy_}});
  }

  httplib::Result Fetch(const std::string& target, const std::string& if_none_match = "") {
    httplib::Headers headers;
    if (!if_none_match.empty()) headers.emplace("If-None-Match", if_none_match);
    auto reply = Get(target, headers);
    EXPECT_TRUE(reply) << target;
    return reply;
  }
  std::string Tag(const std::string& target) {
    const auto reply = Fetch(target);
    EXPECT_EQ(reply->status, 200) << target;
    return reply->get_header_value("ETag");
  }

  int amy_ = 0;
};

TEST_F(StateRevalidation, TheLightFormIsTheFullDocumentWithoutItsMembersByteForByte) {
  const std::string full = Fetch("/api/state")->body;
  const auto members = full.find(",\"members\":[");
  const auto after = full.find(",\"checkins\":[", members);
  ASSERT_NE(members, std::string::npos);
  ASSERT_NE(after, std::string::npos);
  const std::string without_members = full.substr(0, members) + full.substr(after);

  const auto light = Fetch("/api/state?members=none");
  EXPECT_EQ(light->status, 200);
  EXPECT_EQ(light->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(light->body, without_members);
  // Any other value, or none, is the full document.
  for (const char* target : {"/api/state?members=", "/api/state?members=all", "/api/state?members=None",
                             "/api/state?other=none"}) {
    EXPECT_EQ(Fetch(target)->body, full) << target;
  }
}

TEST_F(StateRevalidation, EachFormKeepsItsTagUntilTheClubChanges) {
  for (const char* target : {"/api/state", "/api/state?members=none"}) {
    const auto reply = Fetch(target);
    EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache") << target;
    const std::string tag = reply->get_header_value("ETag");
    ASSERT_EQ(tag.size(), 66u) << target << " " << tag;
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef", 1), 65u) << tag;
    EXPECT_EQ(Tag(target), tag) << target;
  }
  const std::string full = Tag("/api/state");
  const std::string light = Tag("/api/state?members=none");
  EXPECT_NE(full, light);

  PostJson("/api/checkin", {{"member_id", amy_}});
  EXPECT_NE(Tag("/api/state"), full);
  EXPECT_NE(Tag("/api/state?members=none"), light);
}

TEST_F(StateRevalidation, AClientHoldingTheCurrentDocumentGets304WithoutABody) {
  const std::string tag = Tag("/api/state");
  const std::string light_tag = Tag("/api/state?members=none");
  struct Case {
    const char* target;
    std::string if_none_match;
    int status;
  };
  const Case cases[] = {
      {"/api/state", tag, 304},
      {"/api/state", "W/" + tag, 304},
      {"/api/state", "\"0123\", " + tag, 304},
      {"/api/state", "*", 304},
      {"/api/state?members=none", light_tag, 304},
      {"/api/state", "\"0123\"", 200},
      {"/api/state", tag.substr(1, 64), 200},
      {"/api/state", light_tag, 200},
      {"/api/state?members=none", tag, 200},
  };
  for (const Case& c : cases) {
    const auto reply = Fetch(c.target, c.if_none_match);
    EXPECT_EQ(reply->status, c.status) << c.target << " " << c.if_none_match;
    EXPECT_EQ(reply->get_header_value("ETag"), std::string(c.target).find('?') == std::string::npos ? tag : light_tag)
        << c.target << " " << c.if_none_match;
    EXPECT_EQ(reply->body.empty(), c.status == 304) << c.target << " " << c.if_none_match;
  }

  // After a check-in the tag the desk holds is stale, and the new document comes whole.
  PostJson("/api/checkin", {{"member_id", amy_}});
  const auto changed = Fetch("/api/state", tag);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(BodyJson(changed)["kpis"]["checkins_today"], 2);
}

// On the wire: a 304 ends with its headers, whatever the client accepts, for GET and HEAD alike. A body or a
// Content-Length there would be taken as the start of something else, or as the size of the document.
TEST_F(StateRevalidation, A304CarriesTheTagAndNothingThatDescribesABody) {
  const std::string tag = Tag("/api/state");
  for (const char* method : {"GET", "HEAD"}) {
    const std::string answer = RawExchange(Port(), std::string(method) +
                                                       " /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                       "Accept-Encoding: gzip\r\nIf-None-Match: " +
                                                       tag + "\r\n\r\n");
    EXPECT_EQ(StatusOf(answer), 304) << method << "\n" << answer;
    EXPECT_EQ(HeaderOf(answer, "ETag"), tag) << method;
    EXPECT_EQ(HeaderOf(answer, "Cache-Control"), "no-cache") << method;
    for (const char* header : {"Content-Length", "Content-Type", "Content-Encoding"}) {
      EXPECT_EQ(answer.find(std::string(header) + ":"), std::string::npos) << method << " " << header << "\n" << answer;
    }
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "") << method;
  }
  // The full reply beside it is compressed and says how long it is.
  const std::string full = RawExchange(Port(), "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n\r\n");
  EXPECT_EQ(StatusOf(full), 200);
  EXPECT_EQ(HeaderOf(full, "Content-Encoding"), "gzip");
  EXPECT_EQ(HeaderOf(full, "ETag"), tag);
  EXPECT_EQ(HeaderOf(full, "Content-Length"), std::to_string(BodyOf(full).size()));
}

}  // namespace
