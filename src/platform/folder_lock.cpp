#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TFolderLock::TFolderLock(const std::string& lock_path) {
  // Close-on-exec: a helper program started later must not keep the folder locked after this copy ends.
  descriptor_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    error_ = "cannot open the lock file " + lock_path + ": " + std::strerror(errno);
    return;
  }
  // flock, not fcntl locks: those belong to the process and would let a second open in the same process
  // through, and closing any descriptor of the file would drop them.
  int result;
  do {
    result = flock(descriptor_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = TState::kHeld;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = TState::kInUse;
  } else {
    error_ = "cannot lock " + lock_path + ": " + std::strerror(errno);
  }
  close(descriptor_);
  descriptor_ = -1;
}

TFolderLock::~TFolderLock() {
  // Closing the only descriptor of the open file releases the lock.
  if (descriptor_ >= 0) close(descriptor_);
}
