// The real executable: start-up, the port it takes, the command line, and the orderly shutdown on a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/local_server_probe.h"
#include "host/program_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kExitTimeout{20000};

TEST_F(ProgramTest, HeadlessServesFromTheRuntimeFolderAndPrintsItsAddress) {
  // The page is written before the start, and its exact text must come back, which shows that
  // files are served from this runtime folder and not from elsewhere.
  fs::create_directories(app_dir_ / "ui");
  std::ofstream(app_dir_ / "ui" / "index.html") << "<p>desk</p>";
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  EXPECT_EQ(url, LocalUrl("127.0.0.1", port_));
  EXPECT_TRUE(fs::exists(DatabasePath()));
  const THttpAnswer index = HttpGet(url, "");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<p>desk</p>");
}

// Takes the signal number as its parameter, on top of the ProgramTest fixture.
class ShutdownSignalTest : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(ShutdownSignalTest, StopsTheServerAndCheckpointsTheDatabase) {
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  // The first run wrote the schema and settings through the log, so a skipped checkpoint would show.
  ASSERT_GT(fs::file_size(WalPath()), 0u);

  // Both signals must lead to the same end: exit code 0 instead of death by signal, an empty or
  // missing log, and a port that no longer answers.
  program->Signal(GetParam());
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
  EXPECT_EQ(HttpGet(url, "").status, 0) << "still answering after the shutdown";
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownSignalTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

TEST_F(ProgramTest, ARestartAskedForFromThisPcIsAnsweredThenShutsDownInOrder) {
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  // A log with content beforehand gives the check at the end its meaning; with an empty log it
  // would pass even if the shutdown did no checkpoint.
  ASSERT_GT(fs::file_size(WalPath()), 0u);

  // The full answer must arrive although the request itself brings the program down, so the reply
  // has to go out before the server stops. No signal is sent, and this test expects the program to
  // end, not to come back.
  const THttpAnswer answer = HttpPost(url, "api/zevaro/restart-update", "");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"ok":true,"restarting":true})");
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
}

TEST_F(ProgramTest, SecondInstanceTakesTheNextPortAndSaysSo) {
  auto first = Start({"--headless"});
  const std::string first_url = WaitForListening(*first);
  // Stops the test here if the first copy is elsewhere, since the second would then find port_
  // free and have no reason to move.
  ASSERT_EQ(first_url, LocalUrl("127.0.0.1", port_));

  // A copy with a data folder of its own: one on the same folder is refused (program_data_folder_test).
  auto second = StartWith({"--headless", "--app-dir", (temp_.Path() / "second").string(), "--port",
                           std::to_string(port_), "--bind", "127.0.0.1"});
  const std::string second_url = WaitForListening(*second);
  // port_ + 1 was found free together with port_ by the fixture. With port_ at 19027, the second
  // copy must listen on 19028 and name both numbers in its notice.
  EXPECT_EQ(second_url, LocalUrl("127.0.0.1", port_ + 1));
  const std::string notice = "[ZevaroCode] Port " + std::to_string(port_) + " is not available; listening on port " +
                             std::to_string(port_ + 1) + " instead";
  EXPECT_NE(second->Stdout().find(notice), std::string::npos) << second->Stdout();
  EXPECT_EQ(first->Stdout().find("is not available"), std::string::npos);

  // Both servers answer, each on its own port.
  EXPECT_NE(HttpGet(first_url, "").status, 0);
  EXPECT_NE(HttpGet(second_url, "").status, 0);

  // The second copy ends first, so that the first can be seen to go on answering without it.
  second->Signal(SIGTERM);
  EXPECT_EQ(second->WaitForExit(kExitTimeout), 0);
  EXPECT_NE(HttpGet(first_url, "").status, 0) << "the first instance went down with the second";
  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitForExit(kExitTimeout), 0);
  // Looks only at the first copy's database; the second one kept its data in another folder.
  ExpectCheckpointedDatabase();
}

TEST_F(ProgramTest, HelpListsTheOptionsAndStartsNothing) {
  // Start puts the port, folder and bind options in front, so help must win over a command line
  // that could otherwise start the server.
  auto program = Start({"--help"});
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0);
  const std::string usage = program->Stdout();
  for (const char* option : {"--headless", "--app-dir DIR", "--port N", "--bind ADDRESS", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // No data folder means the program ended before it got to creating a database.
  EXPECT_FALSE(fs::exists(app_dir_ / "data"));
}

TEST_F(ProgramTest, CommandLineMistakeEndsWithCodeTwo) {
  auto program = Start({"--prot", "19027"});
  // Code 2 is kept apart from the 1 that the tests here expect when start-up itself fails, and
  // from the 0 of an orderly end.
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 2);
  EXPECT_NE(program->Stderr().find("unknown argument \"--prot\""), std::string::npos) << program->Stderr();
  EXPECT_FALSE(fs::exists(app_dir_ / "data"));
}

TEST_F(ProgramTest, NoBindablePortIsReportedNotAnnounced) {
  // 192.0.2.1 is reserved for documentation, so no interface of this machine has it.
  auto program = StartWith({"--headless", "--app-dir", app_dir_.string(), "--port", std::to_string(port_),
                             "--bind", "192.0.2.1"});
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 1);
  // The range covers sixteen ports with both ends counted: from 19027 it would read "from 19027 to
  // 19042".
  EXPECT_NE(program->Stderr().find("cannot listen on 192.0.2.1 at any port from " + std::to_string(port_) + " to " +
                                   std::to_string(port_ + 15)),
            std::string::npos)
      << program->Stderr();
  EXPECT_EQ(program->Stdout().find("listening at"), std::string::npos);
  // The database must exist and be checkpointed even though no port could be opened, so this
  // failure has to pass through the orderly shutdown too.
  ExpectCheckpointedDatabase();
}

TEST_F(ProgramTest, UnopenableDatabaseIsReported) {
  fs::create_directories(temp_.Path());
  // A regular file cannot contain a data folder, so the database path below it cannot be created,
  // whatever rights the test runs with.
  std::ofstream(temp_.Path() / "occupied") << "a file where the runtime folder should be";
  auto program = StartWith({"--headless", "--app-dir", (temp_.Path() / "occupied").string(), "--port",
                             std::to_string(port_)});
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 1);
  EXPECT_NE(program->Stderr().find("cannot open the club database " + (temp_.Path() / "occupied").string() +
                                   "/data/gym_fit.sqlite3"),
            std::string::npos)
      << program->Stderr();
}

}  // namespace
