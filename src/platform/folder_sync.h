// Making a change to a folder's entries (a file created or renamed into it) survive a power cut.
#pragma once

#include <filesystem>

// Flushes the folder's entries to the disk. File systems that cannot sync a folder are passed over. Throws
// std::runtime_error naming the folder on any other failure.
void SyncFolder(const std::filesystem::path& folder);
