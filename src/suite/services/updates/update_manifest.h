// The vendor's answer to "is there a newer version for this platform?".
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TZevaroManager;

struct TUpdateManifest {
  std::string latest_version;
  std::string release_notes;
  std::string binary_update_url;
  std::string binary_sha256;  // lower case
  std::string live_shell_url;
  std::string live_shell_sha256;  // lower case
};

// The manifest address for this build's platform and version under the vendor service's root.
std::string UpdateManifestUrl(const TZevaroManager& manager);

// The members of a JSON object answer, trimmed, with their defaults ("latest_version" this build's version)
// where missing or not text; nothing when the answer is not a JSON object.
std::optional<TUpdateManifest> ParseUpdateManifest(std::string_view answer);
