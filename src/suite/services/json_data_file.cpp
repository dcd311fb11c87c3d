/*
 * Reads JSON files leniently and writes them strictly. Both loaders go through ParseFile, which
 * turns an unopenable or malformed file into nothing, and then check the top-level kind. Saving
 * formats the value with DataFileText and hands the text to ReplaceFileContent.
 */
#include "suite/services/json_data_file.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_replace.h"

namespace {

std::optional<TJson> ParseFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, bad JSON, including an empty file, comes back as a discarded value,
  // tested next.
  TJson value = TJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TJson> LoadJsonObjectFile(const std::filesystem::path& path) {
  auto value = ParseFile(path);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

TJson LoadJsonArrayFile(const std::filesystem::path& path) {
  auto value = ParseFile(path);
  if (!value || !value->is_array()) return TJson::array();
  return *value;
}

std::string DataFileText(const TJson& value) {
  // Strings are escaped, so every raw line feed in the dump is a line end.
  const std::string dumped = value.dump(2, ' ', false, TJson::error_handler_t::replace);
  std::string text;
  // Only a size guess, allowing one added carriage return per 16 characters; a longer text still
  // grows.
  text.reserve(dumped.size() + dumped.size() / 16 + 2);
  for (char c : dumped) {
    if (c == '\n') text.push_back('\r');
    text.push_back(c);
  }
  return text;
}

void SaveJsonFile(const std::filesystem::path& path, const TJson& value, TDataFileAccess access) {
  // A failure here is not reported by itself; without the folder the write below cannot succeed.
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  ReplaceFileContent(path, DataFileText(value), access == TDataFileAccess::OwnerOnly ? 0600 : 0644);
}
