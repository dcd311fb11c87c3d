// Fetching a file the vendor's manifest names and keeping it only when it is exactly the file the manifest
// describes.
#pragma once

#include <filesystem>
#include <string>

class TZevaroManager;

// Whether a download address may be used: https, or one ZEVARO_URL_MAP redirects (a test or staging desk
// pointing the vendor at a stand-in). A plain-http address would let anyone on the path swap the file
// and its digest together.
bool TrustedDownloadUrl(const TZevaroManager& manager, const std::string& url);

// Downloads url to destination and keeps it when its SHA-256 equals expected_sha256 (lower-case hex). The
// address must pass TrustedDownloadUrl and the digest must not be empty, else nothing is fetched. Whatever
// fails (refused address, transfer error or limit, digest mismatch) leaves no file at destination.
bool DownloadVerified(const TZevaroManager& manager, const std::string& url, const std::string& expected_sha256,
                      const std::filesystem::path& destination);
