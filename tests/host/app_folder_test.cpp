/*
 * Checks how the data folder (app_dir) and the program folder (program_dir) are picked, how the
 * database path is built from the data folder, and how the process moves into a folder.
 * ChooseRuntimeFolders takes writability and the user data folder as plain arguments, so its rules
 * are tested with made-up paths, while ResolveRuntimeFolders is run against the real executable.
 */
#include "host/app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/executable_path.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(ResolveRuntimeFolders, DefaultsToTheWritableExecutablesFolderWithATrailingSlash) {
  const fs::path executable = ExecutablePath();
  ASSERT_FALSE(executable.empty());
  EXPECT_EQ(executable.filename(), "host_tests");
  const std::string own = executable.parent_path().string() + "/";
  const TRuntimeFolders folders = ResolveRuntimeFolders("");
  EXPECT_EQ(folders.app_dir, own);
  EXPECT_EQ(folders.program_dir, own);
}

// The rules in order: an override sets both folders, even where the program folder is writable;
// without one, data goes beside the program if that is writable, else to the user data folder, and
// beside the program again if there is none.
TEST(ChooseRuntimeFolders, TableOfCases) {
  struct TCase {
    const char* name;
    std::string override_dir;
    bool program_dir_writable;
    std::string user_data_dir;
    TRuntimeFolders expected;
  };
  const std::string relative = (fs::current_path() / "club/install").string() + "/";
  const TCase cases[] = {
      {"WritableProgramFolderHoldsEverything", "", true, "/home/amy/.local/share/zevaro-fit",
       {"/opt/zevaro/", "/opt/zevaro/"}},
      {"ReadOnlyInstallationWritesToTheUserDataFolder", "", false, "/home/amy/.local/share/zevaro-fit",
       {"/home/amy/.local/share/zevaro-fit/", "/opt/zevaro/"}},
      {"NoUserDataFolderKeepsTheProgramFolder", "", false, "", {"/opt/zevaro/", "/opt/zevaro/"}},
      {"OverrideWinsOverAReadOnlyInstallation", "/srv/club", false, "/home/amy/.local/share/zevaro-fit",
       {"/srv/club/", "/srv/club/"}},
      {"OverrideWithTrailingSlash", "/srv/club/", true, "", {"/srv/club/", "/srv/club/"}},
      {"OverrideIsNormalised", "/srv/./club/../gym", true, "", {"/srv/gym/", "/srv/gym/"}},
      {"RelativeOverrideAgainstTheCurrentFolder", "club/install", true, "", {relative, relative}},
  };
  for (const TCase& c : cases) {
    const TRuntimeFolders folders =
        ChooseRuntimeFolders(c.override_dir, "/opt/zevaro", c.program_dir_writable, c.user_data_dir);
    EXPECT_EQ(folders.app_dir, c.expected.app_dir) << c.name;
    EXPECT_EQ(folders.program_dir, c.expected.program_dir) << c.name;
  }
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
  // Both sides are resolved because current_path may report the temporary folder with symbolic
  // links already followed.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(temp.Path()));
  // The working folder belongs to the whole process, so later tests would otherwise start in the
  // temporary one.
  fs::current_path(before);
}

}  // namespace
