// A private, freshly made folder under the system's temporary directory for a file a library can only
// write to disk; removed with its contents at the end.
#pragma once

#include <filesystem>

class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
