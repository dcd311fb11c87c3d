#include "suite/backup/backup_archive.h"

#include "common/text.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/database_snapshot.h"
#include "suite/backup/file_bytes.h"
#include "suite/services/json_data_file.h"
#include "suite/services/local_time.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/suite_version.h"
#include "suite/services/zevaro_manager.h"

namespace {

bool EndsWithAny(const std::string& name, std::initializer_list<std::string_view> endings) {
  for (const std::string_view ending : endings) {
    if (name.ends_with(ending)) return true;
  }
  return false;
}

// The restore never brings these back: the backup configuration stays this PC's own, and old alerts are
// no record of the club.
bool IsLeftOut(const std::string& lower_name) {
  return lower_name == "zevaro_backup_config.json" || lower_name == "zevaro_notifications.json" ||
         EndsWithAny(lower_name, {"-wal", "-shm", "-journal", ".bak"});
}

}  // namespace

TArchiveSource ArchiveSourceOf(const TZevaroManager& manager) {
  return {manager.AppSlug(), manager.AppName(), manager.MachineId(), manager.DataFolder(),
          manager.UpdatesFolder()};
}

TPackedArchive PackBackupArchive(const TArchiveSource& source) {
  TJson archive = {{"magic", kBackupArchiveMagic},    {"appSlug", source.app_slug},
                   {"appName", source.app_name},      {"version", kSuiteVersion},
                   {"createdAt", LocalTimestampNow()}, {"machineId", source.machine_id},
                   {"files", TJson::array()}};
  TPackedArchive packed;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(source.data_folder, failure)) {
    // Folders are not packed; neither are links, which could lead out of the data folder.
    if (!entry.is_regular_file(failure) || entry.is_symlink(failure)) continue;
    const std::string name = entry.path().filename().string();
    const std::string lower = AsciiLower(name);
    if (IsLeftOut(lower)) continue;
    std::string bytes;
    std::string kind;
    if (EndsWithAny(lower, {".sqlite3", ".db"})) {
      if (!SnapshotDatabase(entry.path(), source.temporary_folder, bytes)) continue;
      kind = "sqlite";
    } else if (lower.ends_with(".json")) {
      if (!ReadFileBytes(entry.path(), bytes)) continue;
      kind = "json";
    } else {
      continue;
    }
    archive["files"].push_back({{"name", name},
                                {"kind", kind},
                                {"size", bytes.size()},
                                {"sha256", Sha256Hex(bytes)},
                                {"dataBase64", EncodeBase64Bytes(bytes)}});
    ++packed.file_count;
  }
  packed.json = archive.dump(-1, ' ', false, TJson::error_handler_t::replace);
  return packed;
}
