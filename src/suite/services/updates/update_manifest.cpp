/*
 * Builds the address the manifest is requested from and turns the JSON answer into a
 * TUpdateManifest with tidied text.
 */
#include "suite/services/updates/update_manifest.h"

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

std::string TrimmedMember(const TJson& object, std::string_view key, const std::string& fallback = "") {
  return Trim(TextMember(object, key, fallback));
}

}  // namespace

std::string UpdateManifestUrl(const TZevaroManager& manager) {
  return manager.ApiBase() + "/api/suite/" + manager.AppSlug() + "/update-manifest?os=" +
         TZevaroManager::PlatformName + "&current=" + TZevaroManager::SuiteVersion;
}

std::optional<TUpdateManifest> ParseUpdateManifest(std::string_view answer) {
  // The last argument turns exceptions off, so malformed JSON gives a discarded value for the next
  // line to catch.
  const TJson parsed = TJson::parse(answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  TUpdateManifest manifest;
  // Falling back to this build's version makes CompareVersions return 0, so an answer without a
  // version means no update.
  manifest.latest_version = TrimmedMember(parsed, "latest_version", TZevaroManager::SuiteVersion);
  manifest.release_notes = TextMember(parsed, "release_notes");
  manifest.binary_update_url = TrimmedMember(parsed, "binary_update_url");
  // DownloadVerified compares digests as exact text, where "AB12" and "ab12" would differ.
  manifest.binary_sha256 = AsciiLower(TrimmedMember(parsed, "binary_sha256"));
  manifest.live_shell_url = TrimmedMember(parsed, "live_shell_url");
  manifest.live_shell_sha256 = AsciiLower(TrimmedMember(parsed, "live_shell_sha256"));
  return manifest;
}
