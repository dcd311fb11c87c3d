/*
 * Downloads a file and accepts it only after hashing what was written to disk. The checks run from
 * cheapest to dearest: address, presence of a digest, transfer, then the hash.
 */
#include "suite/services/updates/verified_download.h"

#include <iostream>
#include <system_error>

#include "common/text.h"
#include "suite/services/updates/file_sha256.h"
#include "suite/services/zevaro_manager.h"

namespace {

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

bool TrustedDownloadUrl(const TZevaroManager& manager, const std::string& url) {
  return StartsWith(AsciiLower(url), "https://") || manager.RedirectsUrl(url);
}

bool DownloadVerified(const TZevaroManager& manager, const std::string& url, const std::string& expected_sha256,
                      const std::filesystem::path& destination) {
  if (!TrustedDownloadUrl(manager, url)) {
    std::cerr << "suite updates: refused to download " << url << ": not an https address\n";
    return false;
  }
  // Without a digest nothing could be verified, so there is no point fetching a file that would be deleted.
  if (expected_sha256.empty()) {
    // An earlier attempt may have left a file under this name, which must not pass for a verified
    // one.
    RemoveQuietly(destination);
    std::cerr << "suite updates: " << url << " has no SHA-256 digest; not downloaded\n";
    return false;
  }
  if (!manager.DownloadFile(url, destination)) {
    RemoveQuietly(destination);
    std::cerr << "suite updates: download of " << url << " failed\n";
    return false;
  }
  // An exact text comparison, so the caller must pass lower-case hex, as ParseUpdateManifest does.
  if (FileSha256(destination) != expected_sha256) {
    RemoveQuietly(destination);
    std::cerr << "suite updates: " << url << " does not match its SHA-256 digest; deleted\n";
    return false;
  }
  return true;
}
