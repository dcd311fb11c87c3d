/*
 * Creates the folder with mkdtemp, which fills in the pattern's X characters in place, and ignores
 * removal errors so the destructor cannot throw.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zevaro-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
