#include "suite/services/json_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/folder_sync.h"
#include "platform/write_all.h"

namespace {

std::optional<TJson> ParseFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TJson value = TJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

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

std::optional<TJson> LoadJsonObjectFile(const std::filesystem::path& path) {
  auto value = ParseFile(path);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

TJson LoadJsonArrayFile(const std::filesystem::path& path) {
  auto value = ParseFile(path);
  if (!value || !value->is_array()) return TJson::array();
  return *value;
}

std::string DataFileText(const TJson& value) {
  // Strings are escaped, so every raw line feed in the dump is a line end.
  const std::string dumped = value.dump(2, ' ', false, TJson::error_handler_t::replace);
  std::string text;
  text.reserve(dumped.size() + dumped.size() / 16 + 2);
  for (char c : dumped) {
    if (c == '\n') text.push_back('\r');
    text.push_back(c);
  }
  return text;
}

void SaveJsonFile(const std::filesystem::path& path, const TJson& value, TDataFileAccess access) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  const std::string text = DataFileText(value);

  TTemporaryFile temporary(path.string() + ".tmp-XXXXXX");
  if (!temporary.Ok()) FailWrite(path, "create", errno);
  const mode_t mode = access == TDataFileAccess::OwnerOnly ? 0600 : 0644;
  if (fchmod(temporary.Fd(), mode) != 0) FailWrite(path, "chmod", errno);
  if (const int error = WriteAll(temporary.Fd(), text); error != 0) FailWrite(path, "write", error);
  if (fsync(temporary.Fd()) != 0) FailWrite(path, "sync", errno);
  if (temporary.Close() != 0) FailWrite(path, "close", errno);
  if (std::rename(temporary.Name().c_str(), path.c_str()) != 0) FailWrite(path, "rename", errno);
  temporary.Keep();
  // Until the folder is synced, a power cut can bring back the old entry (or none) after the new content
  // was reported saved.
  SyncFolder(path.parent_path());
}
