// Writing a whole buffer to a file descriptor, which the system may accept in several parts.
#pragma once

#include <string_view>

// Writes every byte, resuming after short writes and interruptions. 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);
