// The digest a downloaded update is checked against.
#pragma once

#include <filesystem>
#include <string>

// SHA-256 of the file's bytes as 64 lower-case hexadecimal digits; empty when the file does not exist or
// cannot be read to its end.
std::string FileSha256(const std::filesystem::path& path);
