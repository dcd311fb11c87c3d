// Writing a whole buffer to a descriptor: write() may take only part of it, or be interrupted by a signal.
#pragma once

#include <string_view>

// Writes every byte, retrying short and interrupted writes. Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text);
