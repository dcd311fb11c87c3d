// Whole-file reads and writes for backups and restores. Every file this subsystem writes is replaced in one
// step, so a crash or a full disk leaves the previous file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

// False, with bytes emptied, when the file does not exist, cannot be read, or is larger than max_size (which
// is checked before anything is read).
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                   std::size_t max_size = std::numeric_limits<std::size_t>::max());

// Creates the missing folders ("Could not create directory: " + folder when that fails), then replaces the
// file with the bytes, owner-only, through a synced temporary file beside it. False with the reason in error.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes, std::string& error);
