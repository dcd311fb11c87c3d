#include "suite/backup/backup_archive.h"

#include <vector>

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

// A file read for the archive, and the start of its entry, which carries everything but the data.
struct TPackedFile {
  std::string entry_head;
  std::string bytes;
};

// A value as nlohmann writes it in the archive, invalid UTF-8 replaced.
std::string JsonText(const TJson& value) { return value.dump(-1, ' ', false, TJson::error_handler_t::replace); }

// {"name":..,"kind":..,"size":..,"sha256":..,"dataBase64":"  (the Base64 and "} follow).
std::string EntryHead(const std::string& name, const std::string& kind, std::string_view bytes) {
  return "{\"name\":" + JsonText(name) + ",\"kind\":" + JsonText(kind) +
         ",\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":" + JsonText(Sha256Hex(bytes)) +
         ",\"dataBase64\":\"";
}

// The data folder's files that go into the archive, in the folder's order.
std::vector<TPackedFile> ReadPackedFiles(const TArchiveSource& source) {
  std::vector<TPackedFile> files;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(source.data_folder, failure)) {
    // Folders are not packed; neither are links, which could lead out of the data folder.
    if (!entry.is_regular_file(failure) || entry.is_symlink(failure)) continue;
    const std::string name = entry.path().filename().string();
    const std::string lower = AsciiLower(name);
    if (IsLeftOut(lower)) continue;
    TPackedFile file;
    std::string kind;
    if (EndsWithAny(lower, {".sqlite3", ".db"})) {
      if (!SnapshotDatabase(entry.path(), source.temporary_folder, file.bytes)) continue;
      kind = "sqlite";
    } else if (lower.ends_with(".json")) {
      if (!ReadFileBytes(entry.path(), file.bytes)) continue;
      kind = "json";
    } else {
      continue;
    }
    file.entry_head = EntryHead(name, kind, file.bytes);
    files.push_back(std::move(file));
  }
  return files;
}

// The archive's members before "files", in their fixed order, as an unfinished object.
std::string ArchiveHead(const TArchiveSource& source) {
  std::string head = "{\"magic\":" + JsonText(kBackupArchiveMagic);
  head += ",\"appSlug\":" + JsonText(source.app_slug);
  head += ",\"appName\":" + JsonText(source.app_name);
  head += ",\"version\":" + JsonText(kSuiteVersion);
  head += ",\"createdAt\":" + JsonText(LocalTimestampNow());
  head += ",\"machineId\":" + JsonText(source.machine_id);
  return head + ",\"files\":[";
}

std::size_t ArchiveLength(const std::string& head, const std::vector<TPackedFile>& files) {
  std::size_t length = head.size() + 2;  // ]}
  for (const TPackedFile& file : files) {
    length += file.entry_head.size() + Base64EncodedSize(file.bytes.size()) + 3;  // "} and a comma
  }
  return length;
}

}  // namespace

TArchiveSource ArchiveSourceOf(const TZevaroManager& manager) {
  return {manager.AppSlug(), manager.AppName(), manager.MachineId(), manager.DataFolder(),
          manager.UpdatesFolder()};
}

TPackedArchive PackBackupArchive(const TArchiveSource& source) {
  // The text is written directly, the same text nlohmann's writer gave: that writer goes character by
  // character and grows its buffer as it goes, which for a database of hundreds of megabytes cost seconds
  // and twice the memory. Each file's bytes are let go as soon as their Base64 is in.
  std::vector<TPackedFile> files = ReadPackedFiles(source);
  const std::string head = ArchiveHead(source);
  TPackedArchive packed;
  packed.json.reserve(ArchiveLength(head, files));
  packed.json += head;
  for (TPackedFile& file : files) {
    if (packed.file_count++ > 0) packed.json += ',';
    packed.json += file.entry_head;
    AppendBase64(file.bytes, packed.json);
    packed.json += "\"}";
    file.bytes = std::string();
  }
  packed.json += "]}";
  return packed;
}
