#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/folder_sync.h"
#include "platform/write_all.h"

namespace {

[[noreturn]] void FailWrite(const std::filesystem::path& path, const char* step, int error) {
  throw std::runtime_error("Could not write " + path.string() + " (" + step + ": " + std::strerror(error) + ")");
}

// Closes the descriptor and removes the half-made file unless the rename took it over.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string name_pattern) : name_(std::move(name_pattern)) {
    fd_ = mkstemp(name_.data());
    created_ = fd_ >= 0;
  }
  ~TTemporaryFile() {
    Close();
    if (created_ && !kept_) unlink(name_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  int Close() {
    if (fd_ < 0) return 0;
    const int result = close(fd_);
    fd_ = -1;
    return result;
  }
  void Keep() { kept_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

void ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  // An unpredictable name made with O_EXCL: nobody can plant a link there for the write to follow.
  TTemporaryFile temporary(path.string() + ".tmp-XXXXXX");
  if (!temporary.Ok()) FailWrite(path, "create", errno);
  if (fchmod(temporary.Fd(), mode) != 0) FailWrite(path, "chmod", errno);
  if (const int error = WriteAll(temporary.Fd(), bytes); error != 0) FailWrite(path, "write", error);
  if (fsync(temporary.Fd()) != 0) FailWrite(path, "sync", errno);
  if (temporary.Close() != 0) FailWrite(path, "close", errno);
  if (std::rename(temporary.Name().c_str(), path.c_str()) != 0) FailWrite(path, "rename", errno);
  temporary.Keep();
  // Until the folder is synced, a power cut can bring back the old entry (or none) after the new content
  // was reported saved.
  SyncFolder(path.parent_path());
}
