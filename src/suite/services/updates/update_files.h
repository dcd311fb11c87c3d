// Where the update check keeps what it downloads and stages, all under the updates folder.
#pragma once

#include <filesystem>
#include <string_view>

class TZevaroManager;

// "<slug>_<version>_<platform>.bin". The version comes from the vendor's manifest, so any character other
// than a letter, digit, ".", "-" or "+" becomes "_": the name can never leave the folder.
std::filesystem::path UpdateBinaryPath(const TZevaroManager& manager, std::string_view version);
std::filesystem::path UpdateScriptPath(const TZevaroManager& manager);
// A new interface shell script while it downloads, before its digest is checked.
std::filesystem::path ShellScriptDownloadPath(const TZevaroManager& manager);
// The interface shell script the program serves.
std::filesystem::path ShellScriptPath(const TZevaroManager& manager);
