// The real executable and its data folder: one running copy per folder, owner-only files, and a
// write-ahead log that shrinks back once the desk goes quiet.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/program_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kExitTimeout{20000};
// The program's quiet-desk delay is a few seconds; this leaves room for a loaded machine.
constexpr std::chrono::seconds kCutBackPatience{90};

TEST_F(ProgramTest, SecondCopyOnTheSameDataFolderIsRefusedAndTheFirstGoesOn) {
  auto first = Start({"--headless"});
  const std::string url = WaitForListening(*first);
  ASSERT_FALSE(url.empty());

  auto second = Start({"--headless"});
  // Both copies get the same port as well as the same folder, so the exit code alone would not
  // tell why the second one stopped; the message has to name the folder.
  EXPECT_EQ(second->WaitForExit(kExitTimeout), 1);
  EXPECT_NE(second->Stderr().find("zevaro-fit: the data folder " + (app_dir_ / "data").string() +
                                  " is in use by another running copy of Zevaro Fit; close that one first."),
            std::string::npos)
      << second->Stderr();
  EXPECT_EQ(second->Stdout().find("listening at"), std::string::npos) << second->Stdout();
  // The word is taken as the trace of an opened database, so its absence shows that the refusal
  // came first.
  EXPECT_EQ(second->Stderr().find("checkpoint"), std::string::npos) << "the refused copy opened the database";

  // The refused start must leave the first copy's server and data usable, and its own shutdown
  // still has to be orderly.
  EXPECT_EQ(HttpGet(url, "api/state").status, 200);
  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitForExit(kExitTimeout), 0) << first->Stderr();
  ExpectCheckpointedDatabase();

  // The folder is free again once the first copy has ended.
  auto third = Start({"--headless"});
  EXPECT_FALSE(WaitForListening(*third).empty());
}

TEST_F(ProgramTest, DatabaseItsSideFilesAndTheDataFolderAreOwnerOnly) {
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  // A write while the program runs puts content in the log. The checks below come before any
  // shutdown because SQLite normally deletes the -wal and -shm files when the last connection
  // closes.
  ASSERT_EQ(HttpPost(url, "api/checkin", R"({"walk_in":true,"guest_name":"Guest"})").status, 200);

  const fs::path data = app_dir_ / "data";
  ASSERT_TRUE(fs::exists(WalPath()));
  for (const fs::path& file : {DatabasePath(), WalPath(), fs::path(DatabasePath().string() + "-shm"),
                               data / ".zevaro.lock"}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    // The mask keeps the nine ordinary permission bits, so the mode must be exactly 0600: a
    // missing owner bit fails just like an extra group bit.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
  for (const fs::path& folder : {app_dir_, data}) {
    // For folders only group and other access is ruled out; the owner's own bits are not compared.
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << folder;
  }
}

// An ordinary SQLite checkpoint leaves the log file at its old size for reuse, so reaching size 0
// takes a truncation or removal, not just a checkpoint.
TEST_F(ProgramTest, WriteAheadLogShrinksBackOnceTheDeskGoesQuiet) {
  auto program = Start({"--headless"});
  const std::string url = WaitForListening(*program);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(HttpPost(url, "api/checkin", R"({"walk_in":true,"guest_name":"Guest )" + std::to_string(i) + "\"}")
                  .status,
              200);
  }
  const auto deadline = std::chrono::steady_clock::now() + kCutBackPatience;
  // Looks every 100 ms and leaves as soon as the log is empty, so the 90 seconds are spent only
  // when the test is about to fail.
  while (WalSize() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(WalSize(), 0u) << "the log was not cut back while the program ran";
  // Still serving, on the same data.
  EXPECT_NE(HttpGet(url, "api/state").body.find("Guest 199"), std::string::npos);
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
}

}  // namespace
