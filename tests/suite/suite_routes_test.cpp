// The dispatcher's own answers: shell assets, the discovery ping, update requests and the no-route reply.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <string>

#include "api/gym_fit_api_thread.h"
#include "store/gym_fit_db.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

using SuiteRoutesTest = SuiteServerTest;

// An ofstream does not create folders; without this step it would fail to open and the write would
// be silently lost. The temporary stream closes at the end of its statement, so a request made
// next reads the complete file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SuiteRoutesTest, TheIconFallsBackToADrawnSvgForTheFaviconOnly) {
  TCallReply favicon = Call("GET", "/favicon.ico");
  EXPECT_EQ(favicon.status, 200);
  EXPECT_EQ(favicon.content_type, "image/svg+xml");
  // Searching backwards from position 0 can match only at index 0, so this is a starts-with check.
  EXPECT_EQ(favicon.body.rfind("<svg ", 0), 0u);
  EXPECT_NE(favicon.body.find(R"(fill="#047857")"), std::string::npos);
  EXPECT_NE(favicon.body.find(">Z</text>"), std::string::npos);
  EXPECT_EQ(favicon.body.find('\n'), std::string::npos);

  // The drawn icon stands in for the favicon path alone; the PNG path gets a 404 with an empty
  // body.
  const TCallReply icon = Call("GET", "/app-icon.png");
  EXPECT_EQ(icon.status, 404);
  EXPECT_EQ(icon.content_type, "text/plain");
  EXPECT_EQ(icon.body, "");

  // The length is given because the bytes include NULs, where the plain C-string constructor would
  // stop after 8. Eight signature bytes, four length bytes and the four of IHDR make 16.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  WriteFile(AppDir() / "ui" / "app-icon.png", png);
  // The server has not been restarted since the misses above, so it must notice a file that
  // appears while it runs.
  for (const char* path : {"/favicon.ico", "/app-icon.png"}) {
    const TCallReply reply = Call("GET", path);
    EXPECT_EQ(reply.status, 200) << path;
    EXPECT_EQ(reply.content_type, "image/png") << path;
    EXPECT_EQ(reply.body, png) << path;
  }
}

TEST_F(SuiteRoutesTest, TheSharedShellFilesComeFromUiThenCommonThenANotFoundComment) {
  TCallReply css = Call("GET", "/zevaro-mobile-first.css");
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.content_type, "text/css; charset=utf-8");
  // A missing stylesheet still answers 200, with a body that is itself a valid CSS comment.
  EXPECT_EQ(css.body, "/* zevaro-mobile-first.css not found */");
  const TCallReply script = Call("GET", "/zevaro-shell.js");
  EXPECT_EQ(script.content_type, "application/javascript; charset=utf-8");
  EXPECT_EQ(script.body, "/* zevaro-shell not found */");

  WriteFile(AppDir().parent_path() / "common" / "zevaro-mobile-first.css", "body{color:red}");
  EXPECT_EQ(Call("GET", "/zevaro-mobile-first.css").body, "body{color:red}");
  // The common copy is written first so that each step shows one source: red proves the fallback,
  // and blue proves that ui wins when both copies exist.
  WriteFile(AppDir() / "ui" / "zevaro-mobile-first.css", "body{color:blue}");
  EXPECT_EQ(Call("GET", "/zevaro-mobile-first.css").body, "body{color:blue}");
  // This folder lies beside AppDir(), not inside it, so the test removes it itself.
  std::filesystem::remove_all(AppDir().parent_path() / "common");
}

TEST_F(SuiteRoutesTest, ThePingTellsOtherDesksWhoAndWhereThisProgramIs) {
  TurnOnWithStaff();  // answered without a session all the same
  const TCallReply reply = Call("GET", "/api/zevaro/sync/ping");
  ASSERT_EQ(reply.status, 200);
  const TJson ping = reply.Json();
  std::vector<std::string> keys;
  for (const auto& [key, value] : ping.items()) keys.push_back(key);
  // Comparing the keys as a list pins their order too. The expected order is not alphabetical, so
  // a JSON type that sorts its keys would fail here.
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "appSlug", "appName", "version", "machineId", "port", "lanPhoneURL"}));
  EXPECT_EQ(ping["appSlug"], "zevaro-gym-fit");
  EXPECT_EQ(ping["appName"], "Zevaro Fit: Gym & Club");
  EXPECT_EQ(ping["version"], "1.2.0");
  EXPECT_TRUE(std::regex_match(ping["machineId"].get<std::string>(), std::regex("ZVM-[0-9A-F]{12}")));
  const std::string port = std::to_string(ping["port"].get<int>());
  // The port from the reply is spliced into the pattern, so the two fields must agree with each
  // other.
  EXPECT_TRUE(std::regex_match(ping["lanPhoneURL"].get<std::string>(), std::regex(R"(http://[0-9.]+:)" + port + "/")));
}

TEST_F(SuiteRoutesTest, APingNamesThePortTheServerBoundNotTheOneItFirstTried) {
  // A second program asked for this server's port moves on to the next one, and must say so.
  TTempDir second_dir;
  // The second program gets its own store file. The folder, store and thread are declared in this
  // order so that they are destroyed in reverse, the thread first.
  TGymFitDB db((second_dir.Path() / "data" / "gym_fit.sqlite3").string());
  TGymFitApiThread second(db, ServerPort(), "127.0.0.1", second_dir.Path().string());
  second.Start();
  // The port is settled only once the bind loop has finished, so wait before reading it. If it
  // equalled the fixture's port, the client below would be talking to the first server and prove
  // nothing.
  ASSERT_TRUE(second.WaitUntilBound(std::chrono::seconds(10)));
  ASSERT_NE(second.Port(), ServerPort());
  httplib::Client client("127.0.0.1", second.Port());
  const auto reply = client.Get("/api/zevaro/sync/ping");
  ASSERT_TRUE(reply);
  const TJson ping = TJson::parse(reply->body);
  EXPECT_EQ(ping["port"], second.Port());
  // Cutting at the last colon skips the one after "http": a URL ending in ":20017/" leaves just
  // that.
  EXPECT_EQ(ping["lanPhoneURL"].get<std::string>().substr(ping["lanPhoneURL"].get<std::string>().rfind(':')),
            std::string(":") + std::to_string(second.Port()) + "/");
}

TEST_F(SuiteRoutesTest, AnUpdateCheckAnswersAtOnceAndRunsInTheBackground) {
  // The body is deliberately not JSON: this route must answer the same whatever it is sent.
  const TCallReply reply = Call("POST", "/api/zevaro/check-update", "not json");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"ok":true,"message":"Checking zevarocode.com for latest updates in background..."})");
}

// The restart stops the very server that answers it, so it must be asked for only once the reply has gone
// out. The stand-in for the shutdown waits for the client to have read the reply: had it run before the
// reply was written, the client would read nothing until the stand-in gave up waiting.
TEST_F(SuiteRoutesTest, TheRestartAnswersFirstAndOnlyThenAsksForTheOrderlyShutdown) {
  std::promise<void> reply_read;
  // A shared_future can be copied along with the lambda that captures it, while a plain future can
  // only be moved.
  std::shared_future<void> reply_read_future = reply_read.get_future().share();
  std::promise<bool> asked;  // whether the client had the reply by the time the shutdown was asked for
  std::future<bool> asked_future = asked.get_future();
  Manager().SetShutdownRequest([reply_read_future, &asked] {
    asked.set_value(reply_read_future.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
  });

  const TCallReply reply = Call("POST", "/api/zevaro/restart-update");
  reply_read.set_value();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"ok":true,"restarting":true})");
  ASSERT_EQ(asked_future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_TRUE(asked_future.get()) << "the shutdown was asked for before the reply had been written";
  Manager().SetShutdownRequest(nullptr);
  EXPECT_EQ(Call("GET", "/api/zevaro/sync/ping").status, 200) << "nothing but the stand-in ran";
}

TEST_F(SuiteRoutesTest, SuitePathsWithoutARouteAnswerTheNoRouteEnvelope) {
  const std::string no_route = R"({"ok":false,"error":"Requested action is not available."})";
  // Some of these have a wrong method on a known path, others an unknown path. The lower-case
  // "get" shows that method names are matched by case, as the same path answers 200 to "GET".
  const std::pair<const char*, const char*> requests[] = {
      {"GET", "/api/zevaro/rbac/login"}, {"GET", "/api/zevaro/notify"},     {"PUT", "/api/zevaro/customers"},
      {"OPTIONS", "/api/zevaro/rbac/config"}, {"POST", "/api/zevaro/no-such-thing"}, {"get", "/api/zevaro/sync/ping"},
      {"GET", "/api/zevaro/integrations"},
  };
  for (const auto& [method, path] : requests) {
    const TCallReply reply = Call(method, path, "<not json>");
    EXPECT_EQ(reply.status, 404) << method << " " << path;
    EXPECT_EQ(reply.body, no_route) << method << " " << path;
  }
  const TCallReply state = Call("GET", "/api/state");
  EXPECT_EQ(state.status, 200) << "club paths go on to the club routes";
  EXPECT_TRUE(state.Json().contains("settings")) << state.body;
}

}  // namespace
