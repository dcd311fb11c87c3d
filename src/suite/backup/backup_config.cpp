/*
 * Moves the backup settings between their JSON file and memory and reads single values out of
 * them. Loading opens the sealed password and saving seals it again, so the object in between
 * carries it in clear. The readers work on that loaded object and supply a fallback for a missing
 * or mistyped value, which is why loading doesn't fill in absent keys. Interval words and their
 * seconds come from one table.
 */
#include "suite/backup/backup_config.h"

#include <algorithm>
#include <limits>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/secret_box.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kPassphraseKey = "passphrase";

struct TInterval {
  std::string_view word;
  std::int64_t seconds;
};
// IntervalOf falls back to index 2, so "daily" must stay third when entries are added or moved.
constexpr TInterval kIntervals[] = {
    {"hourly", 3600}, {"6hours", 21600}, {"daily", 86400}, {"weekly", 604800}};

const TInterval& IntervalOf(std::string_view word) {
  const std::string key = AsciiLower(Trim(word));
  for (const TInterval& interval : kIntervals) {
    if (interval.word == key) return interval;
  }
  return kIntervals[2];
}

}  // namespace

TJson DefaultBackupConfig(const TZevaroManager& manager) {
  TJson config = TJson::object();
  config["enabled"] = false;
  config["interval"] = "daily";
  config["localFolder"] = manager.BackupsFolder().string();
  config["networkFolder"] = "";
  config["remoteCloudEnabled"] = false;
  config["cloudEmail"] = "";
  config["lastCloudBackupAt"] = "";
  config[kPassphraseKey] = "";
  config["keepCount"] = kDefaultKeepCount;
  config["lastBackupAt"] = "";
  config["lastBackupStatus"] = "never";
  config["lastBackupMessage"] = "";
  config["lastBackupFile"] = "";
  config["nextBackupEpoch"] = 0;
  return config;
}

TJson LoadBackupConfig(TZevaroManager& manager) {
  std::optional<TJson> stored = LoadJsonObjectFile(manager.BackupConfigPath());
  if (!stored) return DefaultBackupConfig(manager);
  const auto passphrase = stored->find(kPassphraseKey);
  if (passphrase != stored->end() && passphrase->is_string()) {
    *passphrase = UnprotectSecret(passphrase->get<std::string>());
  }
  // Moved explicitly because stored is an optional: returning *stored would copy the whole object.
  return std::move(*stored);
}

void SaveBackupConfig(TZevaroManager& manager, const TJson& config) {
  // Sealing is done on a copy, so the caller's object keeps its password in clear, and before the
  // write, so a failure to seal leaves the file untouched.
  TJson sealed = config;
  const auto passphrase = sealed.find(kPassphraseKey);
  if (passphrase != sealed.end() && passphrase->is_string()) {
    *passphrase = ProtectSecret(passphrase->get<std::string>());
  }
  // The mutex is recursive, so a caller already holding it from its load can save without blocking
  // itself.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  SaveJsonFile(manager.BackupConfigPath(), sealed, TDataFileAccess::OwnerOnly);
}

std::string StoredPassphrase(const TJson& config) { return Trim(TextMember(config, kPassphraseKey)); }

std::string DeviceFolderOf(const TZevaroManager& manager, const TJson& config) {
  std::string folder = Trim(TextMember(config, "localFolder"));
  return folder.empty() ? manager.BackupsFolder().string() : folder;
}

std::string SecondFolderOf(const TJson& config) { return Trim(TextMember(config, "networkFolder")); }

TBackupFolders ConfiguredBackupFolders(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson config = LoadBackupConfig(manager);
  return {DeviceFolderOf(manager, config), SecondFolderOf(config)};
}

int KeepCountOf(const TJson& config) {
  const TJson* keep = FindMember(config, "keepCount");
  if (keep == nullptr || !keep->is_number_integer()) return kDefaultKeepCount;
  // Read as signed, a value above the long long range would turn negative and be clamped to 0, so
  // unsigned numbers are only capped from above: 3000000000 gives 2147483647. Negative ones take
  // the branch below, where -5 gives 0.
  if (keep->is_number_unsigned()) {
    return static_cast<int>(std::min<unsigned long long>(keep->get<unsigned long long>(),
                                                         std::numeric_limits<int>::max()));
  }
  return static_cast<int>(std::clamp<long long>(keep->get<long long>(), 0, std::numeric_limits<int>::max()));
}

std::int64_t NextBackupEpochOf(const TJson& config) {
  const TJson* next = FindMember(config, "nextBackupEpoch");
  return next != nullptr && next->is_number_integer() ? next->get<std::int64_t>() : 0;
}

bool IsUsableBackupPassphrase(std::string_view passphrase) {
  std::size_t characters = 0;
  // Counts the bytes that aren't UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts
  // once, so "café" has five bytes but four characters and is accepted.
  for (const char c : passphrase) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return characters >= kShortestBackupPassphrase;
}

std::string IntervalWord(std::string_view word) { return std::string(IntervalOf(word).word); }

std::int64_t BackupIntervalSeconds(std::string_view word) { return IntervalOf(word).seconds; }
