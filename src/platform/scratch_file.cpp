/*
 * Creates a file, fills it through WriteAll, and on a failed write or close removes it before
 * throwing.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/write_all.h"

namespace {

[[noreturn]] void FailWrite(const std::filesystem::path& path, const char* step, int error) {
  throw std::runtime_error("Could not write " + path.string() + " (" + step + ": " + std::strerror(error) + ")");
}

}  // namespace

void WriteScratchFile(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) FailWrite(path, "create", errno);
  int error = WriteAll(fd, bytes);
  const char* step = "write";
  // A close error counts only when the write succeeded, so the first failure is the one reported;
  // the descriptor is closed either way.
  if (close(fd) != 0 && error == 0) {
    error = errno;
    step = "close";
  }
  if (error != 0) {
    unlink(path.c_str());
    FailWrite(path, step, error);
  }
}
