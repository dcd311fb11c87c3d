// Files that live only while one operation needs them and are removed after it, such as the copy of a
// database a restore reads from: they are written without the disk syncs a kept file needs, since a crash
// loses nothing they hold.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

// Creates the file (it must not exist yet, and a link in its place is never followed) with the mode and
// writes the bytes, without syncing. Throws std::runtime_error "Could not write <path> (<step>: <system
// error>)"; a half-written file is removed.
void WriteScratchFile(const std::filesystem::path& path, std::string_view bytes, mode_t mode);
