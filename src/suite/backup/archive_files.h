// The verification pass of a restore: every file of an archive is decoded and checked against its size and
// digest before anything is written, so a damaged backup changes nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/backup/archive_document.h"
#include "suite/services/json_data_file.h"

// The name an archive entry is written under in the data folder, or nothing when the entry is to be passed
// over: a name that is empty or ".", or contains "..", a "/" or "\", or a NUL could lead outside the folder.
std::optional<std::string> ArchiveEntryFileName(std::string_view raw_name);

struct TArchiveFile {
  std::string name;   // safe to put under the data folder
  std::string kind;   // "sqlite", "json" or whatever the archive says, trimmed and lower-case
  std::string bytes;
};

// Why the verification stopped: the entry's name, and whether its data did not decode (or would be larger
// than max_file_bytes) or did not match its size or digest.
struct TArchiveFault {
  std::string name;
  bool undecodable = false;
};

// The files of the archive's "files" array that pass the checks, in order; entries that are no object or
// whose name is passed over are skipped. A file whose declared size or Base64 text could exceed
// max_file_bytes is refused before it is decoded.
// files is the archive's "files" array, whose "dataBase64" texts are read through archive.
std::optional<TArchiveFault> VerifyArchiveFiles(const TArchiveDocument& archive, const TJson& files,
                                                std::size_t max_file_bytes, std::vector<TArchiveFile>& verified);
