/*
 * Checks how UserConfigFolder picks its folder from XDG_CONFIG_HOME and HOME, and what it falls
 * back to when both are unset.
 */
#include "platform/user_config_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/environment_override.h"

namespace {

TEST(UserConfigFolder, FollowsXdgConfigHomeWhenAbsoluteElseTheHomeFolder) {
  struct TCase {
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    std::string expected;
  };
  // Unset, empty and relative values of XDG_CONFIG_HOME lead to the same result, .config under
  // HOME. Only the absolute /srv/conf is used, without .config in between.
  const TCase cases[] = {
      {"/srv/conf", "/home/amy", "/srv/conf/zevaro"},
      {std::nullopt, "/home/amy", "/home/amy/.config/zevaro"},
      {"", "/home/amy", "/home/amy/.config/zevaro"},
      {"relative/conf", "/home/amy", "/home/amy/.config/zevaro"},
  };
  for (const TCase& c : cases) {
    TEnvironmentOverride environment;
    environment.Set("XDG_CONFIG_HOME", c.xdg_config_home);
    environment.Set("HOME", c.home);
    EXPECT_EQ(UserConfigFolder(), c.expected) << c.xdg_config_home.value_or("(unset)");
  }
}

TEST(UserConfigFolder, WithoutHomeTheAccountsHomeFolderIsUsed) {
  TEnvironmentOverride environment;
  environment.Set("XDG_CONFIG_HOME", std::nullopt);
  environment.Set("HOME", std::nullopt);
  // The home folder differs between machines, so only the last two parts are compared: the path
  // must end in .config/zevaro.
  const std::filesystem::path folder = UserConfigFolder();
  ASSERT_FALSE(folder.empty()) << "the account database names a home folder for the test's user";
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder.filename(), "zevaro");
  EXPECT_EQ(folder.parent_path().filename(), ".config");
}

}  // namespace
