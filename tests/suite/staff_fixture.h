// A suite manager on a temporary program folder, for tests of staff access control.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

class StaffManagerTest : public ::testing::Test {
 protected:
  TZevaroManager& Manager() { return *manager_; }
  const std::filesystem::path& AppDir() const { return dir_.Path(); }

 private:
  TTempDir dir_;
  std::unique_ptr<TZevaroManager> manager_ =
      std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027);
};
