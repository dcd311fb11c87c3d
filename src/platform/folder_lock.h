// An advisory lock on a lock file, held for the life of the object: two running copies of the program on
// one data folder would each write the same database as if alone.
#pragma once

#include <string>

class TFolderLock {
 public:
  enum class TState {
    kHeld,    // this object holds the lock
    kInUse,   // another open of the lock file holds it, most likely another running copy
    kFailed,  // the lock file could not be opened or locked; Error() says why
  };

  // Opens (creating when missing, owner-only) the lock file at lock_path and tries once to take the lock,
  // without waiting. The lock is not handed on to programs this process starts.
  explicit TFolderLock(const std::string& lock_path);
  // Releases the lock.
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  TState State() const { return state_; }
  const std::string& Error() const { return error_; }

 private:
  int descriptor_ = -1;
  TState state_ = TState::kFailed;
  std::string error_;
};
