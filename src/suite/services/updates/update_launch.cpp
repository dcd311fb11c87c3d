/*
 * Hands a staged script to a detached sh, and does nothing when the path is empty or the file is
 * gone.
 */
#include "suite/services/updates/update_launch.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/detached_process.h"

void LaunchUpdateScript(const std::string& script) {
  std::error_code ignored;
  if (script.empty() || !std::filesystem::exists(script, ignored)) return;
  if (!StartDetachedProcess({"sh", script})) std::cerr << "suite updates: cannot start " << script << "\n";
}
