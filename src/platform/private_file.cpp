/*
 * Reads a small file whole, or makes it once so that racing makers end up with the same bytes.
 * CreatePrivateFileOnce tries ReadPrivateFile first and builds only when that finds nothing. It
 * fills a temporary file beside the target, links it to the final name, and reads the target again
 * if another maker's link came first. Errors leave through Fail as exceptions, while TDescriptor
 * closes the descriptor.
 */
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/folder_sync.h"
#include "platform/write_all.h"

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const char* step, int error) {
  throw std::runtime_error(path.string() + ": " + step + ": " + std::strerror(error));
}

// Closes the descriptor when the scope ends.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Each missing level, outermost first, so that none of them is made with looser permissions.
void MakeFolders(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) Fail(folder, "not a folder", ENOTDIR);
    return;
  }
  if (folder.has_parent_path() && folder.parent_path() != folder) MakeFolders(folder.parent_path());
  // EEXIST is fine here, since another process may make the folder between the stat above and this
  // call.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Fail(folder, "mkdir", errno);
}

}  // namespace

std::optional<std::string> ReadPrivateFile(const std::filesystem::path& path, std::size_t max_size) {
  TDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, "open", errno);
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      Fail(path, "read", errno);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
    // Checked after each chunk, so an oversized file stops the loop early; with max_size 64, a
    // file of 64 bytes passes and one of 65 throws.
    if (content.size() > max_size) Fail(path, "larger than expected", EFBIG);
  }
  return content;
}

std::string CreatePrivateFileOnce(const std::filesystem::path& path, const std::string& content,
                                  std::size_t max_size) {
  if (auto existing = ReadPrivateFile(path, max_size)) return *existing;
  const std::filesystem::path folder = path.parent_path();
  MakeFolders(folder);

  // In the target's own folder, because a hard link can't cross file systems.
  std::string temporary = path.string() + ".new-XXXXXX";
  TDescriptor fd(mkstemp(temporary.data()));
  if (fd.Get() < 0) Fail(path, "create", errno);
  bool linked = false;
  try {
    if (fchmod(fd.Get(), 0600) != 0) Fail(path, "chmod", errno);
    if (const int error = WriteAll(fd.Get(), content); error != 0) Fail(path, "write", error);
    if (fsync(fd.Get()) != 0) Fail(path, "sync", errno);
    // Unlike rename, link refuses to replace an existing name, so EEXIST means another process won
    // and its file stays.
    if (link(temporary.c_str(), path.c_str()) == 0) {
      linked = true;
    } else if (errno != EEXIST) {
      Fail(path, "link", errno);
    }
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
  unlink(temporary.c_str());
  if (linked) {
    SyncFolder(folder);
    return content;
  }
  if (auto winner = ReadPrivateFile(path, max_size)) return *winner;
  Fail(path, "vanished while being made", ENOENT);
}
