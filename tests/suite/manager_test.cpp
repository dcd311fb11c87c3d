#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "suite/services/machine_identity.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"
#include "support/environment_override.h"
#include "support/temp_dir.h"

namespace {

TEST(MachineIdentity, HashesTheNamesAndFolderBehindAFixedLabel) {
  TEnvironmentOverride environment;
  environment.Set("COMPUTERNAME", "DESK1");
  environment.Set("USERNAME", "amy");
  environment.Set("HOSTNAME", std::nullopt);
  environment.Set("USER", std::nullopt);

  const std::string id = ComputeMachineId("/opt/zevaro/");
  EXPECT_TRUE(std::regex_match(id, std::regex("ZVM-[0-9A-F]{12}"))) << id;
  EXPECT_EQ(id, ComputeMachineId("/opt/zevaro/")) << "the same inputs give the same identity";
  EXPECT_NE(id, ComputeMachineId("/srv/zevaro/")) << "moving the program changes the identity";

  // Four values with three separators, then the folder: missing variables count as empty.
  const std::string hashed = std::string(kMachineIdLabel) + "DESK1|||amy|/opt/zevaro/";
  EXPECT_EQ(id, "ZVM-" + AsciiUpper(Sha256Hex(hashed).substr(0, 12)));
}

TEST(Manager, NormalisesItsIdentityAndMakesItsFolders) {
  TTempDir dir;
  TZevaroManager manager("  Zevaro-Gym-Fit ", " Zevaro Fit: Gym & Club ", dir.Path().string(), 19031);
  EXPECT_EQ(manager.AppSlug(), "zevaro-gym-fit");
  EXPECT_EQ(manager.AppName(), "Zevaro Fit: Gym & Club");
  EXPECT_EQ(manager.AppDir(), dir.Path().string() + "/");
  EXPECT_EQ(manager.Port(), 19031);
  EXPECT_EQ(manager.MachineId(), ComputeMachineId(dir.Path().string() + "/"));
  EXPECT_TRUE(std::regex_match(manager.LanIp(), std::regex(R"((127\.0\.0\.1)|(192\.168\.|10\.|172\.)[0-9.]+)")))
      << manager.LanIp();
  for (const char* folder : {"data", "updates", "backups"}) {
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / folder)) << folder;
  }
  EXPECT_EQ(manager.RbacPath(), dir.Path() / "data" / "zevaro_rbac.json");
  EXPECT_EQ(manager.BackupsFolder(), dir.Path() / "backups");
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  EXPECT_EQ(manager.UpdateStatus, "up_to_date");
  EXPECT_EQ(manager.LatestVersion, "1.2.0");
  EXPECT_EQ(manager.HardwareJson, R"({"printers":[],"modems":[]})");
}

TEST(Manager, ShutdownJoinsBackgroundWorkersThatAreStillWaiting) {
  TTempDir dir;
  auto manager = std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit", dir.Path().string(), 19027);
  for (int i = 0; i < 5; ++i) manager->StartBackgroundCheck();
  manager->Shutdown();
  manager->StartBackgroundCheck();  // after shutdown: ignored rather than started on a dying manager
  manager.reset();
}

TEST(Manager, LaunchesAStagedUpdateScriptOnceAndForgetsIt) {
  TTempDir dir;
  TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit", dir.Path().string(), 19027);
  const auto marker = dir.Path() / "updated";
  const auto script = dir.Path() / "updates" / "apply_update.sh";
  std::ofstream(script) << "echo run >> '" << marker.string() << "'\n";
  {
    std::lock_guard<std::recursive_mutex> guard(manager.Lock());
    manager.PendingUpdateScript = script.string();
  }
  manager.LaunchPendingUpdate();
  manager.LaunchPendingUpdate();
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::ifstream in(marker);
  std::string first, second;
  in >> first >> second;
  EXPECT_EQ(first, "run");
  EXPECT_EQ(second, "") << "the script was started twice";
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  EXPECT_EQ(manager.PendingUpdateScript, "");
}

}  // namespace
