/*
 * Turns the entries of a parsed archive into decoded files held in memory, stopping at the first
 * that fails. For each entry the name is settled first, then the size limit, the decoding, and
 * last the size and digest, so the costly steps run only on data that passed the cheap ones. The
 * archive's source text must stay alive throughout, since the Base64 is read from it.
 */
#include "suite/backup/archive_files.h"

#include "common/text.h"
#include "suite/backup/backup_codec.h"
#include "suite/services/json_fields.h"
#include "suite/services/sha256_hex.h"

namespace {

// The declared "size"; nothing when the entry gives none (readers treat a missing key as empty).
std::optional<long double> DeclaredSize(const TJson& entry) {
  const TJson* size = FindMember(entry, "size");
  if (size == nullptr || !size->is_number()) return std::nullopt;
  return size->get<long double>();
}

}  // namespace

std::optional<std::string> ArchiveEntryFileName(std::string_view raw_name) {
  const std::string name = Trim(raw_name);
  // The character set is passed with its length, 3, because a plain literal would end at its NUL.
  if (name.empty() || name == "." || raw_name.find("..") != std::string_view::npos ||
      raw_name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return std::nullopt;
  }
  return name;
}

std::optional<TArchiveFault> VerifyArchiveFiles(const TArchiveDocument& archive, const TJson& files,
                                                std::size_t max_file_bytes, std::vector<TArchiveFile>& verified) {
  // After a fault this still holds the files that passed before it; the list is complete only when
  // nothing is returned.
  verified.clear();
  for (const TJson& entry : files) {
    if (!entry.is_object()) continue;
    const auto name = ArchiveEntryFileName(TextMember(entry, "name"));
    if (!name) continue;
    const std::string_view text = archive.DataText(entry);
    const auto declared = DeclaredSize(entry);
    if ((declared && *declared > static_cast<long double>(max_file_bytes)) ||
        Base64DecodedSizeBound(text.size()) > max_file_bytes) {
      return TArchiveFault{*name, true};
    }
    TArchiveFile file{*name, AsciiLower(Trim(TextMember(entry, "kind"))), {}};
    if (!DecodeBase64Text(text, file.bytes)) return TArchiveFault{*name, true};
    const std::string digest = AsciiLower(Trim(TextMember(entry, "sha256")));
    const bool size_differs = declared && *declared != static_cast<long double>(file.bytes.size());
    if (size_differs || (!digest.empty() && digest != Sha256Hex(file.bytes))) return TArchiveFault{*name, false};
    verified.push_back(std::move(file));
  }
  return std::nullopt;
}
