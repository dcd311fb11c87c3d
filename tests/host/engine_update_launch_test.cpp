// A staged update starts only at the very end of the engine's shutdown: the script replaces the executable
// and starts the new version on the same data folder, so the server must have stopped and the database
// must be checkpointed and closed by the time it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "host/club_engine.h"
#include "suite/services/updates/update_script.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Polls for the stand-in's record; the wait is a bound, not a measured time.
std::string RecordWithin(const fs::path& path, std::chrono::seconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    const std::string text = ReadAll(path);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

class EngineUpdateLaunchTest : public testing::Test {
 protected:
  fs::path DatabasePath() const { return temp_.Path() / "data" / "club.db"; }
  fs::path WalPath() const { return DatabasePath().string() + "-wal"; }
  // A stand-in update script that records what it finds when it starts.
  fs::path StageRecordingScript(TZevaroManager& manager) {
    const fs::path script = temp_.Path() / "updates" / "apply_update.sh";
    fs::create_directories(script.parent_path());
    std::ofstream(script) << "wal=" << ShellQuoted(WalPath().string()) << "\n"
                          << "if [ -s \"$wal\" ]; then state=log-pending; else state=checkpointed; fi\n"
                          << "echo \"$state\" > " << ShellQuoted(record_.string()) << "\n";
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    manager.UpdateStatus = "ready_to_restart";
    manager.PendingUpdateScript = script.string();
    return script;
  }

  TTempDir temp_;
  fs::path record_ = temp_.Path() / "record.txt";
};

TEST_F(EngineUpdateLaunchTest, TheStagedScriptRunsAfterTheDatabaseIsCheckpointed) {
  TClubEngine engine(DatabasePath().string(), ClosedLoopbackPort(), "127.0.0.1", temp_.Path().string(),
                     (temp_.Path() / "ui").string());
  ASSERT_NE(engine.Start(std::chrono::seconds(10)), 0);
  // The new database's schema went through the log, so a skipped checkpoint would show.
  ASSERT_GT(fs::file_size(WalPath()), 0u);
  StageRecordingScript(engine.SuiteManager());

  engine.Shutdown();
  EXPECT_EQ(RecordWithin(record_, std::chrono::seconds(20)), "checkpointed\n");
}

TEST_F(EngineUpdateLaunchTest, TheManagersOwnShutdownLeavesTheUpdateStaged) {
  TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit: Gym & Club", temp_.Path().string(), 19027);
  StageRecordingScript(manager);
  manager.Shutdown();
  EXPECT_FALSE(manager.TakePendingUpdateScript().empty()) << "launched before the database was closed";
  EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
