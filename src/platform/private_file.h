// Small files of this user's alone that are made once and then only read, such as the key that opens the
// stored provider secrets: each missing folder on the way is made 0700 and the file 0600.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The file's bytes; nothing when it does not exist. Throws std::runtime_error naming the file when it exists
// but cannot be read, or is larger than max_size bytes.
std::optional<std::string> ReadPrivateFile(const std::filesystem::path& path, std::size_t max_size);

// Makes the file with this content unless it already exists, and returns the bytes the file holds
// afterwards. The content is written and synced in a temporary file that is then linked into place, which
// fails when another file got there first: processes racing to make the file all return the one that won,
// and none ever reads a half-written one. Throws std::runtime_error naming the file on failure.
std::string CreatePrivateFileOnce(const std::filesystem::path& path, const std::string& content,
                                  std::size_t max_size);
