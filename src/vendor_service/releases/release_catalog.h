// The releases folder: one folder per version ("1.3.0"), in it one folder per platform ("linux-x64") with
// the program ("zevaro-fit", or "zevaro-fit.exe") and optionally the live shell ("zevaro-shell.js"), and the
// version's notes.txt. The folder is read on every request, so a release is published by copying it in;
// digests are kept while a file's size and modification time stay the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "vendor_service/core/json_input.h"

class TReleaseCatalog {
 public:
  // An empty releases_dir: no releases at all. public_url is the base of the download addresses.
  TReleaseCatalog(std::filesystem::path releases_dir, std::string public_url);

  // The newest release that has a program for the platform, as the update manifest; nothing when none has.
  std::optional<TJson> Manifest(const std::string& platform);
  // The file a download path ("1.3.0/linux-x64/zevaro-fit") names inside the releases folder; nothing when
  // the path is malformed, leaves the folder or names no regular file.
  std::optional<std::filesystem::path> DownloadFile(const std::string& relative) const;

 private:
  std::string DigestOf(const std::filesystem::path& file);
  std::string UrlOf(const std::string& version, const std::string& platform, const std::string& file) const;

  struct TCachedDigest {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::string sha256;
  };

  const std::filesystem::path root_;
  const std::string public_url_;
  std::mutex mutex_;  // guards digests_
  std::map<std::string, TCachedDigest> digests_;
};
