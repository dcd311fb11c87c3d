#include "suite/backup/backup_restore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/text.h"
#include "suite/backup/archive_document.h"
#include "suite/backup/archive_files.h"
#include "suite/backup/backup_archive.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_envelope.h"
#include "suite/backup/file_bytes.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The archive is a flat object of file entries; anything nested deeper is no archive of ours.
constexpr int kArchiveJsonDepth = 8;

TRestoreReply Refused(int status, const std::string& message) {
  return {status, TJson{{"ok", false}, {"error", message}}.dump(-1, ' ', false, TJson::error_handler_t::replace),
          0, ""};
}

// The backup file's bytes from the request: an upload, or a file on this PC.
std::optional<TRestoreReply> ReadBackupFile(const TJson& request, const TBackupSizeLimits& limits,
                                            std::string& bytes) {
  const TJson* upload = FindMember(request, "dataBase64");
  std::string_view upload_text;
  if (upload != nullptr && upload->is_string()) upload_text = upload->get_ref<const std::string&>();
  const bool uploaded = std::any_of(upload_text.begin(), upload_text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 0x20; });
  if (uploaded) {
    // The size is known from the text's length, before a byte is decoded.
    if (Base64DecodedSizeBound(upload_text.size()) > limits.backup_file_bytes ||
        !DecodeBase64Text(upload_text, bytes)) {
      return Refused(422, "Uploaded backup file could not be decoded.");
    }
    return std::nullopt;
  }
  const std::string path = Trim(TextMember(request, "filePath"));
  if (!path.empty()) {
    if (!ReadFileBytes(path, bytes, limits.backup_file_bytes)) {
      return Refused(404, "Selected backup archive file could not be read from folder.");
    }
    return std::nullopt;
  }
  return Refused(422, "Select a saved backup from the list or choose a backup file to restore.");
}

// Steps 4 to 9 of a restore: everything that is checked before the first write. The backup file is decrypted
// where it lies and the archive read from it without copying the files' Base64 out, so only the file's own
// buffer and the decoded files are in memory at once.
std::optional<TRestoreReply> OpenArchive(std::string& backup_file, const std::string& passphrase,
                                         const TRestoreTarget& target, TJson& archive,
                                         std::vector<TArchiveFile>& files) {
  std::string error;
  if (!DecryptBackupTextInPlace(backup_file, passphrase, error)) return Refused(403, error);
  auto parsed = ParseArchiveDocument(backup_file, kArchiveJsonDepth);
  if (!parsed || !parsed->root.is_object()) return Refused(422, kBackupNotValidMessage);
  const TJson& root = parsed->root;
  if (TextMember(root, "magic") != kBackupArchiveMagic) {
    return Refused(422, "Unsupported backup archive version.");
  }
  const std::string slug = AsciiLower(Trim(TextMember(root, "appSlug")));
  if (!slug.empty() && slug != target.app_slug) {
    return Refused(422, "This backup belongs to '" + slug + "' and cannot be restored into '" + target.app_slug +
                            "'.");
  }
  const TJson* entries = FindMember(root, "files");
  if (entries == nullptr || !entries->is_array()) return Refused(422, "Backup archive contains no restorable files.");
  if (const auto fault = VerifyArchiveFiles(*parsed, *entries, target.limits.archive_file_bytes, files)) {
    return Refused(422, fault->undecodable ? "This backup file appears damaged (" + fault->name + ")."
                                           : "Backup file appears damaged or incomplete (" + fault->name + ").");
  }
  // The decoded files are all that is needed from here on: the entries, which point into the decrypted text,
  // go, and the text with them.
  archive = std::move(parsed->root);
  archive.erase("files");
  backup_file = std::string();
  return std::nullopt;
}

// Step 10: the files put back, the database first replaced table by table. A database that cannot be
// restored stops the restore; the files written before it stay written.
std::optional<TRestoreReply> WriteFiles(const std::vector<TArchiveFile>& files, const TRestoreTarget& target,
                                        int& restored) {
  std::error_code ignored;
  std::filesystem::create_directories(target.data_folder, ignored);
  for (const TArchiveFile& file : files) {
    const std::string lower = AsciiLower(file.name);
    if (lower == "zevaro_backup_config.json") continue;
    const std::filesystem::path path = target.data_folder / file.name;
    std::string error;
    if (file.kind == "sqlite" || lower.ends_with(".sqlite3") || lower.ends_with(".db")) {
      if (!RestoreDatabaseFile(path, target.temporary_folder, file.bytes, error, target.live_database)) {
        return Refused(500, "Could not restore your records (" + file.name + "): " + error);
      }
      ++restored;
    } else if (lower.ends_with(".json")) {
      if (WriteFileSafely(path, file.bytes, error)) ++restored;
    }
  }
  return std::nullopt;
}

}  // namespace

TRestoreTarget RestoreTargetOf(TZevaroManager& manager, const TLiveClubDatabase* live_database) {
  TRestoreTarget target;
  target.app_slug = manager.AppSlug();
  target.data_folder = manager.DataFolder();
  target.temporary_folder = manager.UpdatesFolder();
  target.files_lock = &manager.Lock();
  target.live_database = live_database;
  return target;
}

TRestoreReply RestoreBackup(const TJson& request, const TRestoreTarget& target) {
  std::string passphrase = Trim(TextMember(request, "passphrase"));
  if (!IsUsableBackupPassphrase(passphrase) && target.stored_passphrase) {
    passphrase = Trim(target.stored_passphrase());
  }
  if (!IsUsableBackupPassphrase(passphrase)) {
    return Refused(422, "Enter your backup password to unlock and restore this backup.");
  }

  std::string backup_file;
  if (auto refused = ReadBackupFile(request, target.limits, backup_file)) return *refused;
  TJson archive;
  std::vector<TArchiveFile> files;
  if (auto refused = OpenArchive(backup_file, passphrase, target, archive, files)) return *refused;

  int restored = 0;
  {
    std::unique_lock<std::recursive_mutex> guard;
    if (target.files_lock != nullptr) guard = std::unique_lock<std::recursive_mutex>(*target.files_lock);
    if (auto refused = WriteFiles(files, target, restored)) return *refused;
  }

  const std::string created_at = TextMember(archive, "createdAt");
  TRestoreReply reply;
  reply.restored_files = restored;
  reply.backup_created_at = created_at;
  reply.body = TJson{{"ok", true},
                     {"restoredFiles", restored},
                     {"backupCreatedAt", created_at},
                     {"backupVersion", TextMember(archive, "version")},
                     {"message", "Backup (" + (created_at.empty() ? std::string("saved") : created_at) +
                                     ") restored safely!"}}
                   .dump(-1, ' ', false, TJson::error_handler_t::replace);
  return reply;
}
