/*
 * Checks which icon FindAppIcon picks from a runtime folder laid out for each case. The order is
 * ui/app-icon.ico, then an .ico file beside the program, then another one in ui; within a folder
 * the first by name wins, and the answer is empty when nothing fits.
 */
#include "host/app_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct TIconCase {
  const char* name;
  std::vector<std::string> files;  // relative to the runtime folder; names ending in "/" are folders
  std::string expected;            // relative to the runtime folder, empty for none
};

// GoogleTest calls this to show a failing parameter by its name instead of its raw bytes.
void PrintTo(const TIconCase& c, std::ostream* os) { *os << c.name; }

class FindAppIconTest : public testing::TestWithParam<TIconCase> {};

TEST_P(FindAppIconTest, FirstRuleWithAFileWins) {
  TTempDir temp;
  const std::string folder = temp.Path().string() + "/";
  // An ofstream does not create folders, so ui must exist before the icons in it are written.
  fs::create_directories(temp.Path() / "ui");
  for (const auto& file : GetParam().files) {
    if (file.back() == '/') {
      fs::create_directories(folder + file);
    } else {
      std::ofstream(folder + file) << "icon";
    }
  }
  // An empty expectation stays empty; with the prefix it would ask for the folder itself instead
  // of no icon.
  const std::string expected = GetParam().expected.empty() ? "" : folder + GetParam().expected;
  EXPECT_EQ(FindAppIcon(folder), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindAppIconTest,
    testing::Values(
        TIconCase{"None", {"ui/index.html", "ui/app-icon.png"}, ""},
        TIconCase{"NamedIconBeatsOneBesideTheProgram", {"club.ico", "ui/app-icon.ico"}, "ui/app-icon.ico"},
        TIconCase{"BesideTheProgramBeatsOtherUiIcons", {"ui/aaa.ico", "zzz.ico"}, "zzz.ico"},
        TIconCase{"FirstByNameBesideTheProgram", {"b.ico", "a.ico", "c.ico"}, "a.ico"},
        TIconCase{"FirstByNameInUi", {"ui/logo.ico", "ui/brand.ico"}, "ui/brand.ico"},
        TIconCase{"CapitalExtension", {"ui/LOGO.ICO"}, "ui/LOGO.ICO"},
        TIconCase{"FolderNamedLikeAnIconIsSkipped", {"odd.ico/", "ui/real.ico"}, "ui/real.ico"}),
    [](const testing::TestParamInfo<TIconCase>& info) { return std::string(info.param.name); });

}  // namespace
