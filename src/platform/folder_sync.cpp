/*
 * Opens the folder read-only and calls fsync on that descriptor.
 */
#include "platform/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

void SyncFolder(const std::filesystem::path& folder) {
  // The parent path of a bare file name is empty and means the working directory.
  const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(target.string() + ": open: " + std::strerror(errno));
  const int result = fsync(fd);
  // Saved before close, which may change errno.
  const int error = errno;
  close(fd);
  if (result != 0 && error != EINVAL && error != EROFS) {
    throw std::runtime_error(target.string() + ": sync: " + std::strerror(error));
  }
}
