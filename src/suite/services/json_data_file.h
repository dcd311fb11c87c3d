// The reading and writing rules every suite data file follows: a missing or damaged file reads as its
// defaults, and a save rewrites the whole file as two-space indented JSON with CR LF line ends.
#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

using TJson = nlohmann::ordered_json;

// The file's object; nothing when the file is missing, unreadable, not JSON or holds something other than an
// object. The owner of each file supplies its defaults.
std::optional<TJson> LoadJsonObjectFile(const std::filesystem::path& path);
// The file's array; an empty array in every case where LoadJsonObjectFile gives nothing.
TJson LoadJsonArrayFile(const std::filesystem::path& path);

// Who may read a data file besides this program's own user.
enum class TDataFileAccess {
  Shared,     // 0644
  OwnerOnly,  // 0600, for files with PIN hashes and other staff data
};

// The text a data file holds for a value.
std::string DataFileText(const TJson& value);
// Replaces the file with the value, creating the folder when needed. The new content is written beside the
// old file and renamed over it, so a crash or a concurrent process exit mid-write leaves the old file whole
// rather than a torn one that would read as defaults; the file and then its folder are synced, so a saved
// file is on the disk when this returns. Throws std::runtime_error naming the file on failure.
void SaveJsonFile(const std::filesystem::path& path, const TJson& value,
                  TDataFileAccess access = TDataFileAccess::Shared);
