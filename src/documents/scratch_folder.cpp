#include "documents/scratch_folder.h"

#include <random>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder() {
  // An unguessable name, made by this call and no other (create_directory refuses an existing name or a
  // planted link), and closed to other users: the file inside cannot be redirected or read by them.
  std::random_device entropy;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const unsigned long long tag = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
    const fs::path candidate = base / ("zevaro-doc-" + std::to_string(tag));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace);
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder under " + base.string());
}

TScratchFolder::~TScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
