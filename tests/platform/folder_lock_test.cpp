// The data folder's lock: one holder at a time, released with its object, never handed to started programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/folder_lock.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
  TTempDir dir;
  const std::string path = (dir.Path() / ".zevaro.lock").string();
  auto first = std::make_unique<TFolderLock>(path);
  ASSERT_EQ(first->State(), TFolderLock::TState::kHeld) << first->Error();
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A second open of the file, here or in another process, finds it taken and does not wait.
  TFolderLock second(path);
  EXPECT_EQ(second.State(), TFolderLock::TState::kInUse);

  first.reset();
  TFolderLock third(path);
  EXPECT_EQ(third.State(), TFolderLock::TState::kHeld) << third.Error();
}

TEST(FolderLock, ProgramsStartedWhileHeldDoNotKeepItAfterwards) {
  TTempDir dir;
  const std::string path = (dir.Path() / ".zevaro.lock").string();
  auto holder = std::make_unique<TFolderLock>(path);
  ASSERT_EQ(holder->State(), TFolderLock::TState::kHeld);

  // A helper the program starts (a browser, a print job) outlives it; it must not take the lock along.
  pid_t helper = -1;
  char sleep_name[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleep_name, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&helper, "sleep", nullptr, nullptr, argv, environ), 0);
  holder.reset();
  TFolderLock next(path);
  EXPECT_EQ(next.State(), TFolderLock::TState::kHeld) << "the started program kept the lock";
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
}

TEST(FolderLock, LockFileThatCannotBeMadeIsAFailureNamingIt) {
  TTempDir dir;
  const std::string path = (dir.Path() / "missing" / ".zevaro.lock").string();
  TFolderLock lock(path);
  EXPECT_EQ(lock.State(), TFolderLock::TState::kFailed);
  EXPECT_NE(lock.Error().find(path), std::string::npos) << lock.Error();
}

}  // namespace
