/*
 * Reads and replaces whole files, reporting failure by return value. A read hands over its bytes
 * only once complete; a write makes sure of the folder first.
 */
#include "suite/backup/file_bytes.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/file_replace.h"

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::size_t max_size) {
  bytes.clear();
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  if (failure || size > max_size) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string read(static_cast<std::size_t>(size), '\0');
  // A file that shrank since it was measured fails the read, and one that grew fails the peek, so
  // no partial content gets out. An empty file passes both.
  if (!in.read(read.data(), static_cast<std::streamsize>(read.size())) || in.peek() != EOF) return false;
  bytes = std::move(read);
  return true;
}

bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  error.clear();
  const std::filesystem::path folder = path.parent_path();
  std::error_code failure;
  if (!folder.empty() && !std::filesystem::is_directory(folder, failure)) {
    std::filesystem::create_directories(folder, failure);
    // The folder's presence decides, not the error code, so one created meanwhile by another
    // process is accepted.
    if (!std::filesystem::is_directory(folder, failure)) {
      error = "Could not create directory: " + folder.string();
      return false;
    }
  }
  try {
    ReplaceFileContent(path, bytes, 0600);
  } catch (const std::exception& problem) {
    error = problem.what();
    return false;
  }
  return true;
}
