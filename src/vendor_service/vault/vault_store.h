// The backup vault: each upload is a file under data-dir/vault/ named by a random id, indexed in the database
// by its owner's identity and the SHA-256 of the proof that opens it. The proof itself is never kept, and
// the backup is kept exactly as its Base64 text arrived: the service never looks inside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "vendor_service/core/json_input.h"
#include "vendor_service/core/vendor_clock.h"
#include "vendor_service/store/vendor_database.h"

struct TVaultLimits {
  std::size_t upload_bytes = std::size_t{256} << 20;  // of the Base64 text
  std::size_t backups_per_identity = 20;
  std::uint64_t bytes_per_identity = std::uint64_t{2} << 30;
};

// Who asks: the identity and the hash of the proof.
struct TVaultOwner {
  std::string identity;
  std::string proof_hash;
};

struct TVaultUpload {
  std::string filename;
  std::string device_name;
  std::string app_version;
  std::string backup_base64;
};

class TVaultStore {
 public:
  TVaultStore(TVendorDatabase& database, const std::filesystem::path& data_dir, TVaultLimits limits,
              TVendorClock clock);

  // Returns the new backup's id. Throws TRefusal 429 when the identity's quota would be exceeded.
  std::string Store(const TVaultOwner& owner, const TVaultUpload& upload);
  // The owner's backups, newest first: {"id","filename","device_name","app_version","size_bytes","created_at"}.
  TJson List(const TVaultOwner& owner);
  // {"id","filename","backup_base64"}; TRefusal 404 when this owner has no such backup.
  TJson Fetch(const TVaultOwner& owner, const std::string& id);
  // TRefusal 404 when this owner has no such backup.
  void Remove(const TVaultOwner& owner, const std::string& id);

  const TVaultLimits& Limits() const { return limits_; }

 private:
  std::filesystem::path FileOf(const std::string& id) const;

  TVendorDatabase& database_;
  const std::filesystem::path folder_;
  const TVaultLimits limits_;
  const TVendorClock clock_;
};
