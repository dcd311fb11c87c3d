#include "host/app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/executable_path.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(ResolveAppDir, DefaultsToTheExecutablesFolderWithATrailingSlash) {
  const fs::path executable = ExecutablePath();
  ASSERT_FALSE(executable.empty());
  EXPECT_EQ(executable.filename(), "host_tests");
  EXPECT_EQ(ResolveAppDir(""), executable.parent_path().string() + "/");
}

TEST(ResolveAppDir, TakesAnAbsoluteOverrideAsGivenPlusSlash) {
  EXPECT_EQ(ResolveAppDir("/srv/club"), "/srv/club/");
  EXPECT_EQ(ResolveAppDir("/srv/club/"), "/srv/club/");
  EXPECT_EQ(ResolveAppDir("/srv/./club/../gym"), "/srv/gym/");
}

TEST(ResolveAppDir, ResolvesARelativeOverrideAgainstTheCurrentFolder) {
  EXPECT_EQ(ResolveAppDir("club/install"), (fs::current_path() / "club/install").string() + "/");
}

TEST(DatabasePathIn, PointsIntoTheDataFolder) {
  EXPECT_EQ(DatabasePathIn("/srv/club/"), "/srv/club/data/gym_fit.sqlite3");
}

TEST(EnterAppDir, ChangesTheWorkingFolderOnlyWhenTheFolderExists) {
  const fs::path before = fs::current_path();
  TTempDir temp;
  EnterAppDir((temp.Path() / "missing").string() + "/");
  EXPECT_EQ(fs::current_path(), before);
  EnterAppDir(temp.Path().string() + "/");
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(temp.Path()));
  fs::current_path(before);
}

}  // namespace
