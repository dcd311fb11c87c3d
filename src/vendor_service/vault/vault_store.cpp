/*
 * Keeps each backup as a row in the database and a file of Base64 text in the vault folder. Store
 * writes the file first and the row second, and Remove goes the other way round, so a row is not
 * there before its file is written. List, Fetch and Remove match on identity and proof hash
 * together, while the quota in Store goes by identity alone.
 */
#include "vendor_service/vault/vault_store.h"

#include <SQLiteCpp/Statement.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "vendor_service/core/refusal.h"
#include "vendor_service/core/vendor_crypto.h"

namespace {

constexpr const char* kNotFound = "Backup not found.";

// Ids are made here of hex digits only; anything else never names a file.
bool IsBackupId(const std::string& id) {
  // Must agree with the RandomHex(16) in Store. Since dots and slashes are refused, an id that
  // passes cannot lead FileOf out of the vault folder.
  if (id.size() != 32) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Stream errors set a state instead of throwing. The flush pushes buffered bytes out now, so
  // that a full disk shows in the check below and not unnoticed in the destructor.
  out.flush();
  if (!out) throw std::runtime_error("writing " + path.string() + " failed");
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("reading " + path.string() + " failed");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Calling str on an rvalue lets C++20 move the text out instead of copying a large backup.
  return std::move(bytes).str();
}

}  // namespace

TVaultStore::TVaultStore(TVendorDatabase& database, const std::filesystem::path& data_dir, TVaultLimits limits,
                         TVendorClock clock)
    : database_(database), folder_(data_dir / "vault"), limits_(limits), clock_(std::move(clock)) {
  std::filesystem::create_directories(folder_);
  // Set at each start, also on a folder that already exists; replace drops the rights of group and
  // others where the platform has them.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

std::filesystem::path TVaultStore::FileOf(const std::string& id) const { return folder_ / (id + ".b64"); }

std::string TVaultStore::Store(const TVaultOwner& owner, const TVaultUpload& upload) {
  const std::string id = RandomHex(16);
  // The backup's own size, as the club sees it on its disk, not the third more its Base64 text takes here:
  // listed to the club and counted against the quota.
  const auto size = static_cast<std::int64_t>(DecodedBase64Size(upload.backup_base64));
  // The file is written before the database is locked, so a large upload does not hold up every other
  // request; the quota is judged and the row added under the lock, so two uploads cannot both slip under it.
  // A refusal or failure removes the file again: a row never points at nothing and no file stays unlisted.
  const std::filesystem::path file = FileOf(id);
  // The try begins before the write, so a file left half written is removed as well.
  try {
    WriteWhole(file, upload.backup_base64);
    std::lock_guard<std::mutex> hold(database_.Mutex());
    SQLite::Database& db = database_.Db();
    // Rows under another proof count too, so a new password does not open a fresh quota. SUM over
    // no rows is NULL, which COALESCE turns into 0 for a first backup.
    SQLite::Statement usage(db, "SELECT COUNT(*), COALESCE(SUM(size_bytes), 0) FROM backups WHERE identity = ?");
    usage.bind(1, owner.identity);
    usage.executeStep();
    const auto count = static_cast<std::size_t>(usage.getColumn(0).getInt64());
    const auto bytes = static_cast<std::uint64_t>(usage.getColumn(1).getInt64());
    // The new backup is counted in: with a limit of 5, four stored give 4 + 1 and pass, five give
    // 6 and are refused. Reaching the byte limit exactly is allowed.
    if (count + 1 > limits_.backups_per_identity ||
        bytes + static_cast<std::uint64_t>(size) > limits_.bytes_per_identity) {
      throw TRefusal(429, "Backup storage quota reached: delete an older backup first.");
    }
    const std::int64_t now = clock_();
    SQLite::Statement insert(db,
                             "INSERT INTO backups (id, identity, proof_hash, filename, device_name, app_version, "
                             "size_bytes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id);
    insert.bind(2, owner.identity);
    insert.bind(3, owner.proof_hash);
    insert.bind(4, upload.filename);
    insert.bind(5, upload.device_name);
    insert.bind(6, upload.app_version);
    insert.bind(7, size);
    insert.bind(8, UtcTimeText(now));
    insert.exec();
  } catch (...) {
    std::error_code ignored;
    // The overload with an error code does not throw when the removal fails, so the rethrow below
    // passes on the first cause.
    std::filesystem::remove(file, ignored);
    throw;
  }
  return id;
}

TJson TVaultStore::List(const TVaultOwner& owner) {
  std::lock_guard<std::mutex> hold(database_.Mutex());
  // An identity and proof that match nothing give an empty list, not a refusal.
  SQLite::Statement query(database_.Db(),
                          "SELECT id, filename, device_name, app_version, size_bytes, created_at FROM backups "
                          "WHERE identity = ? AND proof_hash = ? ORDER BY seq DESC");
  query.bind(1, owner.identity);
  query.bind(2, owner.proof_hash);
  TJson backups = TJson::array();
  while (query.executeStep()) {
    TJson backup = TJson::object();
    backup["id"] = query.getColumn(0).getString();
    backup["filename"] = query.getColumn(1).getString();
    backup["device_name"] = query.getColumn(2).getString();
    backup["app_version"] = query.getColumn(3).getString();
    backup["size_bytes"] = query.getColumn(4).getInt64();
    backup["created_at"] = query.getColumn(5).getString();
    backups.push_back(std::move(backup));
  }
  return backups;
}

TJson TVaultStore::Fetch(const TVaultOwner& owner, const std::string& id) {
  if (!IsBackupId(id)) throw TRefusal(404, kNotFound);
  std::string filename;
  {
    std::lock_guard<std::mutex> hold(database_.Mutex());
    SQLite::Statement query(database_.Db(),
                            "SELECT filename FROM backups WHERE id = ? AND identity = ? AND proof_hash = ?");
    query.bind(1, id);
    query.bind(2, owner.identity);
    query.bind(3, owner.proof_hash);
    // A malformed id, an unknown one and another owner's all get the same answer, which does not
    // tell whether the backup exists.
    if (!query.executeStep()) throw TRefusal(404, kNotFound);
    filename = query.getColumn(0).getString();
  }
  TJson backup = TJson::object();
  backup["id"] = id;
  backup["filename"] = filename;
  // Read after the mutex is released, so a large file does not hold up other requests. ReadWhole
  // throws if the file cannot be opened.
  backup["backup_base64"] = ReadWhole(FileOf(id));
  return backup;
}

void TVaultStore::Remove(const TVaultOwner& owner, const std::string& id) {
  if (!IsBackupId(id)) throw TRefusal(404, kNotFound);
  {
    std::lock_guard<std::mutex> hold(database_.Mutex());
    SQLite::Statement remove(database_.Db(), "DELETE FROM backups WHERE id = ? AND identity = ? AND proof_hash = ?");
    remove.bind(1, id);
    remove.bind(2, owner.identity);
    remove.bind(3, owner.proof_hash);
    // The id is unique, so the count is 1 or 0, and 0 means no such backup for this owner.
    if (remove.exec() != 1) throw TRefusal(404, kNotFound);
  }
  std::error_code error;
  // The row is already gone, so the backup can no longer be listed or fetched; a failed removal is
  // therefore logged and the caller still gets success. A file that is already missing sets no
  // error.
  std::filesystem::remove(FileOf(id), error);
  if (error) std::cerr << "[vendor] removing backup file " << id << ": " << error.message() << std::endl;
}
