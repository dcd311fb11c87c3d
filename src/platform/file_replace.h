// Replacing a file's content so that a crash, a power cut or a reader at the wrong moment finds the old
// content or the new one whole, never a torn mix of both.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

// Writes the bytes to a fresh temporary file beside the target (given the mode), syncs it, renames it over
// the target and syncs the folder, so the new content is on the disk when this returns. The folder must
// exist. Throws std::runtime_error "Could not write <path> (<step>: <system error>)"; the temporary file is
// removed and the target left as it was.
void ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes, mode_t mode);
