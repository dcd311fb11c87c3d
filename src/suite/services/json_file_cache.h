// Data files read on every request (the staff access document) are parsed once and kept until the file on
// disk changes. A change is seen by the file's identity, size and change times, so a save by this program,
// which renames a new file into place, and an edit by hand are both picked up on the next read. File times
// are coarse on some systems (a kernel tick, or two seconds on FAT), so a file written moments ago could
// change again without its times moving: such a file is read afresh until it has stood unchanged a while.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "suite/services/json_data_file.h"

class TJsonFileCache {
 public:
  // As LoadJsonObjectFile, from the kept copy while the file is unchanged.
  std::optional<TJson> LoadObject(const std::filesystem::path& path);
  // The kept object itself, shared and never changed once handed out, so a reader on every request
  // neither copies it nor holds a lock while it reads; null where LoadObject gives nothing.
  std::shared_ptr<const TJson> LoadShared(const std::filesystem::path& path);

 private:
  struct TSignature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const TSignature& other) const;
  };
  struct TKept {
    TSignature signature;
    bool settled = false;  // last written long enough ago that a later change must move its times
    std::shared_ptr<const TJson> value;
  };

  // Held to look up or replace a kept copy, never while a file is read or parsed.
  std::mutex mutex_;
  std::map<std::filesystem::path, TKept> kept_;
};
