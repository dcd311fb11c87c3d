#include "platform/folder_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

bool IsWritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  // The effective ids decide what the program may actually do, not the real ones access() looks at.
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
