/*
 * Checks the JSON file helpers on real files in a temporary folder: what the two loaders return
 * for unusable content, and the exact bytes, permissions and errors of a save. Files are planted
 * and read back with plain binary streams, so the helpers are not judged by their own output
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "suite/services/json_data_file.h"
#include "support/temp_dir.h"

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  // Only builds the path. The data folder does not exist until something writes there, so a test
  // that saves first also relies on SaveJsonFile to create it.
  std::filesystem::path File(const std::string& name) const { return dir_.Path() / "data" / name; }

  void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Binary mode keeps the carriage returns, which the line end test compares byte for byte.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  TTempDir dir_;
};

// An array, plain words, an empty file, a bare string and a cut-off object all give no value, the
// same as a missing file.
TEST_F(DataFileTest, ObjectFilesReadAsNothingUnlessTheyHoldAnObject) {
  const std::string unusable[] = {"[]", "not json", "", "\"text\"", "{\"a\":"};
  for (const auto& text : unusable) {
    Write(File("zevaro_x.json"), text);
    EXPECT_FALSE(LoadJsonObjectFile(File("zevaro_x.json")).has_value()) << text;
  }
  EXPECT_FALSE(LoadJsonObjectFile(File("missing.json")).has_value());

  Write(File("zevaro_x.json"), "{\"b\":1,\"a\":2}");
  auto stored = LoadJsonObjectFile(File("zevaro_x.json"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->dump(), "{\"b\":1,\"a\":2}") << "keys keep their stored order and nothing is added";
}

// Unlike the object loader, this one returns an empty array for the wrong kind of content, so
// callers can loop over the result without a check.
TEST_F(DataFileTest, ArrayFilesReadAsEmptyUnlessTheyHoldAnArray) {
  Write(File("log.json"), "{}");
  EXPECT_EQ(LoadJsonArrayFile(File("log.json")), TJson::array());
  Write(File("log.json"), "[1,2]");
  EXPECT_EQ(LoadJsonArrayFile(File("log.json")).size(), 2u);
}

TEST_F(DataFileTest, SavedFilesAreTwoSpaceIndentedWithCrLfLineEnds) {
  TJson value = TJson::object();
  // The line break inside the value must come out as the escape \n; only the breaks between lines
  // become CR LF, and none follows the last brace.
  value["name"] = "line\nbreak";
  value["list"] = TJson::array({1, true});
  SaveJsonFile(File("zevaro_y.json"), value);

  EXPECT_EQ(Read(File("zevaro_y.json")),
            "{\r\n  \"name\": \"line\\nbreak\",\r\n  \"list\": [\r\n    1,\r\n    true\r\n  ]\r\n}");
  EXPECT_EQ(LoadJsonObjectFile(File("zevaro_y.json")), value);
}

TEST_F(DataFileTest, ASaveReplacesTheWholeFileAndLeavesNoTemporaryFileBehind) {
  // Far longer than the two bytes saved next, so any leftover of the old content would show.
  Write(File("zevaro_z.json"), std::string(4096, 'x'));
  SaveJsonFile(File("zevaro_z.json"), TJson::array());
  EXPECT_EQ(Read(File("zevaro_z.json")), "[]");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(File("zevaro_z.json").parent_path())) {
    (void)entry;
    ++files;
  }
  // Counts every entry in the folder; a forgotten temporary file would make it two.
  EXPECT_EQ(files, 1);
}

TEST_F(DataFileTest, StaffFilesAreReadableByTheOwnerOnly) {
  SaveJsonFile(File("staff.json"), TJson::object(), TDataFileAccess::OwnerOnly);
  // Without an access argument the file is readable by everyone, which is why private files must
  // ask for OwnerOnly.
  SaveJsonFile(File("shared.json"), TJson::object());
  struct stat info {};
  ASSERT_EQ(stat(File("staff.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(File("shared.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(DataFileTest, AFailedWriteIsAnErrorNamingTheFile) {
  // A regular file stands where the save needs a folder, so the path cannot be created whatever
  // rights the test runs with.
  Write(dir_.Path() / "blocker", "a file where a folder should be");
  try {
    SaveJsonFile(dir_.Path() / "blocker" / "zevaro_rbac.json", TJson::object());
    FAIL() << "the write should fail";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("zevaro_rbac.json"), std::string::npos) << error.what();
  }
}

}  // namespace
