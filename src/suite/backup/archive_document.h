// Reading a backup archive's JSON without copying the files' data out of it. The Base64 of a club database
// runs to hundreds of megabytes; nlohmann's parser would copy it character by character into a string that
// grows by doubling, which took seconds and up to twice its size again in memory. Here the long plain
// "dataBase64" texts are left where they are in the archive text and only pointed at.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "suite/services/json_data_file.h"

struct TArchiveDocument {
  // The archive as parsed, except that each "dataBase64" text kept in place is a marker (see DataText).
  TJson root;
  // The texts kept in place: views into the text that was parsed, valid while it is.
  std::vector<std::string_view> kept_texts;

  // An entry's "dataBase64" text, whether kept in place or parsed; empty when it is missing or no string.
  std::string_view DataText(const TJson& entry) const;
};

// The text as JSON, as ParseJsonWithinDepth reads it (the same documents accepted, the same values, the same
// depth limit); nothing when it is not JSON or nests too deeply. Only string values of a "dataBase64" member
// with at least min_kept_length characters, all printable ASCII with no escape, are kept in place: any other
// string reads exactly as the parser gives it.
std::optional<TArchiveDocument> ParseArchiveDocument(std::string_view text, int max_depth,
                                                     std::size_t min_kept_length = 4096);
