/*
 * Keeps parsed JSON objects per path and decides by stat whether a kept one may be served again.
 * LoadObject copies what LoadShared returns. The mutex guards only the map, so two threads may
 * parse the same file at once and the later one to finish replaces the entry.
 */
#include "suite/services/json_file_cache.h"

#include <time.h>

#include <algorithm>

namespace {

// Longer than the coarsest file time granularity in use (FAT's two seconds).
constexpr time_t kSettledAfterSeconds = 3;

bool Settled(const timespec& modified, const timespec& changed) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The later of the two times counts. Written at second 100, a file is settled from 103 on; a
  // time in the future gives a negative age and is not settled.
  const time_t latest = std::max(modified.tv_sec, changed.tv_sec);
  return now.tv_sec - latest >= kSettledAfterSeconds;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool TJsonFileCache::TSignature::operator==(const TSignature& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::optional<TJson> TJsonFileCache::LoadObject(const std::filesystem::path& path) {
  const auto shared = LoadShared(path);
  if (!shared) return std::nullopt;
  return *shared;
}

std::shared_ptr<const TJson> TJsonFileCache::LoadShared(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Dropping the entry frees the cache's hold on the object; readers still holding the pointer
    // keep it alive.
    kept_.erase(path);
    return nullptr;
  }
  // Taken before the file is read: a change made while it is read makes the next signature differ.
  const TSignature signature{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = kept_.find(path);
    if (found != kept_.end() && found->second.settled && found->second.signature == signature) {
      return found->second.value;
    }
  }
  std::optional<TJson> loaded = LoadJsonObjectFile(path);
  std::shared_ptr<const TJson> value = loaded ? std::make_shared<const TJson>(std::move(*loaded)) : nullptr;
  std::lock_guard<std::mutex> guard(mutex_);
  TKept& kept = kept_[path];
  kept.signature = signature;
  kept.settled = Settled(status.st_mtim, status.st_ctim);
  // A file that is no JSON object is kept as null too, so once settled it is not parsed again.
  kept.value = value;
  return value;
}
