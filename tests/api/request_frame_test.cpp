// The request frame: the interface's two files, the no-route answer, the reply headers, errors inside a
// route, compression, and club routes running one at a time.
#include <zlib.h>

#include <filesystem>
#include <future>
#include <thread>

#include "api_fixture.h"

namespace {

using RequestFrame = ApiTest;

constexpr const char* kNoRoute = R"({"ok":false,"error":"Requested action is not available."})";

// Unpacks a gzip body in 64 KB steps until zlib reports something other than Z_OK. Only
// Z_STREAM_END is a complete stream; a truncated one runs out of input, ends the loop with another
// code and fails the check.
std::string Gunzip(const std::string& packed) {
  z_stream stream{};
  // 15 is the largest window, and adding 16 makes zlib accept only a gzip wrapper, so a bare zlib
  // stream would fail too.
  inflateInit2(&stream, 15 + 16);
  std::string plain;
  char buffer[64 * 1024];
  // zlib's input pointer is not const by default, though inflate only reads from it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // avail_out is the space left over: with 1000 bytes unused, 65536 - 1000 = 64536 bytes are
    // appended.
    plain.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  return plain;
}

TEST_F(RequestFrame, ServesThePageAndTheFontFromTheUiFolder) {
  for (const char* path : {"/", "/index.html"}) {
    const auto reply = Get(path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, kIndexHtml);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(reply->get_header_value("Connection"), "close");
  }
  const auto font = Get("/fonts/fontawesome.ttf");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->status, 200);
  // The explicit length keeps a zero byte among the font's bytes from cutting the expected string
  // short.
  EXPECT_EQ(font->body, std::string(kFontBytes, 8));
  EXPECT_EQ(font->get_header_value("Content-Type"), "font/ttf");
  EXPECT_EQ(font->get_header_value("Cache-Control"), "public, max-age=86400");
  EXPECT_EQ(font->get_header_value("Connection"), "close");
}

TEST_F(RequestFrame, NothingElseIsServedAsAFile) {
  // Near misses of the two served files: another file name, the folder's own name in the path, the
  // font without its prefix, a path with dots, and a different letter case. None may fall back to
  // a file.
  for (const char* path : {"/app.js", "/ui/index.html", "/fontawesome.ttf", "/fonts/../index.html", "/INDEX.HTML"}) {
    const auto reply = Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body, kNoRoute) << path;
  }
  // The page answers GET only; the same path with POST is an unknown route.
  const auto post = Post("/", "{}");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 404);
  EXPECT_EQ(post->body, kNoRoute);
}

TEST_F(RequestFrame, AMissingPageIsAPlainNotFound) {
  // The route still matches when its file is gone, so the answer is plain text rather than the
  // JSON envelope, and it carries no caching header.
  std::filesystem::remove(AppFolder().Path() / "ui" / "index.html");
  const auto reply = Get("/");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
  EXPECT_EQ(reply->body, "Not found");
  EXPECT_FALSE(reply->has_header("Cache-Control"));
}

TEST_F(RequestFrame, UnknownRoutesAndWrongMethodsGetTheNoRouteEnvelope) {
  // Mixes known paths under the wrong method with paths that are slightly off. "/api/state/" shows
  // that a trailing slash is not ignored, and "/api/receipts" that a longer name does not match
  // the receipt route.
  const std::pair<const char*, const char*> requests[] = {
      {"GET", "/api/checkin"}, {"POST", "/api/state"}, {"GET", "/api/nothing"}, {"DELETE", "/api/member"},
      {"PUT", "/api/settings"}, {"OPTIONS", "/api/state"}, {"GET", "/api/receipts"}, {"GET", "/api/state/"},
  };
  for (const auto& [method, path] : requests) {
    // Building the request by hand lets one loop send any method, including ones without a body.
    httplib::Request request;
    request.method = method;
    request.path = path;
    const auto reply = Client().send(request);
    ASSERT_TRUE(reply) << method << ' ' << path;
    EXPECT_EQ(reply->status, 404) << method << ' ' << path;
    EXPECT_EQ(reply->body, kNoRoute) << method << ' ' << path;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(reply->get_header_value("Connection"), "close");
  }
}

// HTTP method names are case-sensitive, so "get" must not be taken for GET, neither for the page
// nor for an API route. The request is written out as raw bytes to keep the lower case.
TEST_F(RequestFrame, AMethodInLowerCaseMatchesNothing) {
  const std::string host = "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n";
  for (const char* path : {"/", "/api/state"}) {
    const std::string answer =
        RawExchange(Port(), std::string("get ") + path + " HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
    EXPECT_NE(answer.find(kNoRoute), std::string::npos) << answer;
  }
}

TEST_F(RequestFrame, EachConnectionCarriesOneRequestAndOneConnectionHeader) {
  const std::string request = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // Two requests sent at once on one connection: the server answers the first and closes.
  const std::string answer = RawExchange(Port(), request + request);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  // The search starts at 1 to skip the status line at 0; any further match would be a second
  // answer.
  EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << answer;
  const auto first = answer.find("Connection: close");
  ASSERT_NE(first, std::string::npos) << answer;
  // A second Connection header, whatever its value, would be found after the first.
  EXPECT_EQ(answer.find("Connection:", first + 1), std::string::npos) << answer;
}

TEST_F(RequestFrame, AnErrorInsideARouteIsA500EnvelopeAndTheServerGoesOn) {
  constexpr const char* kUnexpected = R"({"ok":false,"error":"An unexpected error occurred."})";
  // A field the readers refuse is the sender's fault, answered as a bad body rather than as an error.
  const auto refused = Post("/api/member", R"({"full_name":["Ann"],"plan_id":1})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  const Json envelope = BodyJson(refused);
  EXPECT_EQ(KeysOf(envelope), (std::vector<std::string>{"ok", "error"}));
  EXPECT_EQ(envelope["ok"], false);
  EXPECT_EQ(envelope["error"], "Please check the entered details and try again.");

  // A database error: its message (which names tables) stays in the log, and the lock was released.
  Db().OpenQuery("ALTER TABLE pt_sessions RENAME TO pt_sessions_gone;").exec();
  const auto broken = Get("/api/state");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 500);
  // The body is compared whole, so no part of the database message can slip into it.
  EXPECT_EQ(broken->body, kUnexpected);
  EXPECT_EQ(broken->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(broken->get_header_value("Connection"), "close");
  // Restoring the name without restarting the server lets the next request show that the failure
  // left nothing behind.
  Db().OpenQuery("ALTER TABLE pt_sessions_gone RENAME TO pt_sessions;").exec();
  const auto healed = Get("/api/state");
  ASSERT_TRUE(healed);
  EXPECT_EQ(healed->status, 200);
}

TEST_F(RequestFrame, LargeTextIsGzippedOnlyForClientsThatAcceptIt) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  // Thirty members make the state answer large enough to be compressed; the small answer at the
  // end covers the other side of that limit.
  for (int i = 0; i < 30; ++i) Register("Member " + std::to_string(i), plan);
  // Without this the client would unpack replies itself, and the packed bytes could not be
  // checked.
  Client().set_decompress(false);

  const auto plain = Get("/api/state");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  const Json expected = BodyJson(plain);

  // Accepting forms: the bare name, a list, a list with weights where gzip is not the favourite,
  // and the wildcard.
  for (const char* accepts : {"gzip", "gzip, deflate, br", "br;q=1.0, gzip;q=0.5", "*"}) {
    const auto packed = Get("/api/state", {{"Accept-Encoding", accepts}});
    ASSERT_TRUE(packed) << accepts;
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip") << accepts;
    EXPECT_LT(packed->body.size(), plain->body.size());
    // Parsed JSON is compared, so packing must not lose or change any of the content.
    EXPECT_EQ(Json::parse(Gunzip(packed->body)), expected) << accepts;
  }
  // A weight of 0 means "not acceptable", so the last two refuse gzip although they name it;
  // looking for the word alone would get them wrong.
  for (const char* refuses : {"br", "identity", "gzip;q=0", "deflate, gzip;q=0.0"}) {
    const auto reply = Get("/api/state", {{"Accept-Encoding", refuses}});
    ASSERT_TRUE(reply) << refuses;
    EXPECT_FALSE(reply->has_header("Content-Encoding")) << refuses;
    EXPECT_EQ(Json::parse(reply->body), expected) << refuses;
  }
  // Small answers are not worth compressing.
  const auto small = Get("/api/nothing", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(small);
  EXPECT_FALSE(small->has_header("Content-Encoding"));
  EXPECT_EQ(small->body, kNoRoute);
}

// Four threads send 15 check-ins each for the same member, so 4 * 15 = 60 rows must exist and the
// member's counter must read 60. A lost update would leave the counter short, and a shared row
// would shrink the set of ids.
TEST_F(RequestFrame, SimultaneousCheckInsRunOneAfterTheOther) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  const std::string code = Register("Busy Member", plan)["member"]["nfc_qr_code"];
  constexpr int kClients = 4;
  constexpr int kCheckinsEach = 15;
  std::vector<std::future<std::vector<int>>> clients;
  for (int c = 0; c < kClients; ++c) {
    // launch::async forces real threads; a deferred task would run only inside get(), one client
    // after another, and nothing would overlap. Capturing by reference works because every future
    // is waited for before the locals go.
    clients.push_back(std::async(std::launch::async, [&] {
      httplib::Client client("127.0.0.1", Port());
      std::vector<int> checkin_ids;
      for (int i = 0; i < kCheckinsEach; ++i) {
        const auto reply = client.Post("/api/checkin", Json{{"query", code}}.dump(), "application/json");
        if (!reply || reply->status != 200) {
          // ASSERT cannot be used here, since it returns without a value and this lambda returns a
          // vector. A failed check-in adds no id, so the count below falls short as well.
          ADD_FAILURE() << (reply ? reply->body : "no reply");
          continue;
        }
        checkin_ids.push_back(Json::parse(reply->body)["checkin"]["id"].get<int>());
      }
      return checkin_ids;
    }));
  }
  std::set<int> distinct;
  for (auto& client : clients) {
    // get() hands each list to the test's own thread, so the set needs no lock.
    for (const int id : client.get()) distinct.insert(id);
  }
  // Every check-in got its own row and was counted exactly once.
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kClients * kCheckinsEach));
  const Json state = State();
  // Only one member was registered in this test, so index 0 is that member.
  EXPECT_EQ(state["members"][0]["total_checkins"], kClients * kCheckinsEach);
}

}  // namespace
