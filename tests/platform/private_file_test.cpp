/*
 * Checks that a private file is created once, with access for its owner alone, and that later
 * callers get the stored content instead of their own. The size limit and several threads creating
 * the same file at once are covered too.
 */
#include "platform/private_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type bits and leaves the nine permission bits.
  return info.st_mode & 0777;
}

TEST(PrivateFile, IsMadeOwnerOnlyInOwnerOnlyFoldersAndThenOnlyRead) {
  TTempDir dir;
  const auto path = dir.Path() / "a" / "b" / "key";
  EXPECT_FALSE(ReadPrivateFile(path, 64).has_value());

  EXPECT_EQ(CreatePrivateFileOnce(path, "first", 64), "first");
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(Mode(dir.Path() / "a"), 0700u);
  EXPECT_EQ(Mode(dir.Path() / "a" / "b"), 0700u);

  EXPECT_EQ(CreatePrivateFileOnce(path, "second", 64), "first") << "an existing file is never replaced";
  EXPECT_EQ(ReadPrivateFile(path, 64), "first");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(PrivateFile, ALargerFileThanExpectedIsAnError) {
  TTempDir dir;
  const auto path = dir.Path() / "key";
  // 100 bytes exceed the limit of 64, so reading throws, and so does creating, which does not
  // replace the file.
  std::ofstream(path, std::ios::binary) << std::string(100, 'x');
  EXPECT_THROW(ReadPrivateFile(path, 64), std::runtime_error);
  EXPECT_THROW(CreatePrivateFileOnce(path, "new", 64), std::runtime_error);
}

TEST(PrivateFile, MakersRacingForTheSameFileAllGetTheOneThatWon) {
  TTempDir dir;
  const auto path = dir.Path() / "conf" / "key";
  constexpr int kMakers = 8;
  std::vector<std::string> results(kMakers);
  std::vector<std::thread> makers;
  for (int i = 0; i < kMakers; ++i) {
    // i is copied because the loop goes on changing it. Each thread writes its own slot of the
    // presized vector, so no lock is needed.
    makers.emplace_back([&, i] { results[i] = CreatePrivateFileOnce(path, "content-" + std::to_string(i), 64); });
  }
  for (auto& maker : makers) maker.join();
  const std::set<std::string> distinct(results.begin(), results.end());
  EXPECT_EQ(distinct.size(), 1u);
  EXPECT_EQ(ReadPrivateFile(path, 64), results.front());
}

}  // namespace
