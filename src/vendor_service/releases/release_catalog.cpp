/*
 * Finds the newest release for a platform by reading the releases folder, describes it as a
 * manifest, and resolves download paths to files inside that folder. Manifest picks a version,
 * then uses UrlOf for the addresses and DigestOf for the checksums. DownloadFile later takes the
 * part of such an address after the download base and checks it afresh. The digest cache is the
 * only state that changes, and its mutex lets several requests use one catalog.
 */
#include "vendor_service/releases/release_catalog.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/text.h"

namespace fs = std::filesystem;

namespace {

// Must stay equal to the prefix of the download route, or the addresses in the manifest lead
// nowhere.
constexpr const char* kDownloadBase = "/api/suite/zevaro-gym-fit/releases/";
constexpr const char* kShellName = "zevaro-shell.js";
// 64 * 1024 = 65536 bytes; longer notes are cut there, not refused.
constexpr std::uintmax_t kLongestNotes = 64 << 10;

// "1", "1.3", "1.3.0": the parts as numbers; nothing for any other folder name.
std::optional<std::vector<long>> VersionParts(const std::string& name) {
  std::vector<long> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = name.find('.', start);
    const std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Nine digits reach at most 999999999, which fits even a 32-bit long, so std::stol cannot
    // overflow. The empty check turns away "1..3" and "1.".
    if (part.empty() || part.size() > 9) return std::nullopt;
    for (const char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    parts.push_back(std::stol(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// A plain file or folder name: letters, digits, ".", "_", "-", not starting with a dot.
bool IsPlainName(const std::string& name) {
  // The ban on a leading dot excludes "." and "..", and the alphabet below has no slash or
  // backslash, so an accepted name stays one path step.
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  // With the error code, a missing or unreadable path gives false instead of an exception.
  return fs::is_regular_file(path, error);
}

std::string FileSha256(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("reading " + path.string() + " failed");
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("starting a SHA-256 digest failed");
  }
  std::vector<char> chunk(1 << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and sets the fail state, yet its bytes still count.
    // That is why gcount is used here and only bad() is treated as a failure afterwards.
    if (in.gcount() > 0) EVP_DigestUpdate(context.get(), chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw std::runtime_error("reading " + path.string() + " failed");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest, &size);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  return hex;
}

std::string ReadNotes(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || !IsRegularFile(path)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string notes(static_cast<std::size_t>(std::min(size, kLongestNotes)), '\0');
  in.read(notes.data(), static_cast<std::streamsize>(notes.size()));
  // The file may have shrunk since its size was taken, so the text is cut to the bytes that were
  // read.
  notes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return Trim(notes);
}

}  // namespace

TReleaseCatalog::TReleaseCatalog(fs::path releases_dir, std::string public_url)
    : root_(std::move(releases_dir)), public_url_(std::move(public_url)) {}

std::string TReleaseCatalog::UrlOf(const std::string& version, const std::string& platform,
                                   const std::string& file) const {
  std::string base = public_url_;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kDownloadBase + version + "/" + platform + "/" + file;
}

std::string TReleaseCatalog::DigestOf(const fs::path& file) {
  // Size and time are taken before hashing. If the file is replaced meanwhile, the entry carries
  // the old stamp and the next call hashes again once the stamp differs. Both calls throw when the
  // file is gone.
  const std::uintmax_t size = fs::file_size(file);
  const fs::file_time_type modified = fs::last_write_time(file);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = digests_.find(file.string());
    if (found != digests_.end() && found->second.size == size && found->second.modified == modified) {
      return found->second.sha256;
    }
  }
  // Hashing runs without the lock, so a large file does not hold up other requests. Two requests
  // may hash the same file at once; the later one then overwrites the entry.
  std::string sha256 = FileSha256(file);
  std::lock_guard<std::mutex> hold(mutex_);
  digests_[file.string()] = TCachedDigest{size, modified, sha256};
  return sha256;
}

std::optional<TJson> TReleaseCatalog::Manifest(const std::string& platform) {
  if (root_.empty() || !IsPlainName(platform)) return std::nullopt;
  std::optional<std::vector<long>> newest;
  std::string newest_name;
  std::string binary_name;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<std::vector<long>> parts = VersionParts(name);
    // Parts compare as numbers from left to right, so 1.10 beats 1.9, which a text comparison
    // would reverse. When one is the start of the other the longer wins: 1.3.0 beats 1.3.
    if (!parts || (newest && *parts <= *newest)) continue;
    for (const char* candidate : {"zevaro-fit", "zevaro-fit.exe"}) {
      if (IsRegularFile(entry.path() / platform / candidate)) {
        // Set only once a program is found, so a newer version without this platform does not hide
        // an older one that has it.
        newest = parts;
        newest_name = name;
        binary_name = candidate;
        break;
      }
    }
  }
  if (!newest) return std::nullopt;

  const fs::path release = root_ / newest_name;
  TJson manifest = TJson::object();
  manifest["ok"] = true;
  manifest["latest_version"] = newest_name;
  manifest["release_notes"] = ReadNotes(release / "notes.txt");
  manifest["binary_update_url"] = UrlOf(newest_name, platform, binary_name);
  manifest["binary_sha256"] = DigestOf(release / platform / binary_name);
  const fs::path shell = release / platform / kShellName;
  const bool has_shell = IsRegularFile(shell);
  manifest["live_shell_url"] = has_shell ? UrlOf(newest_name, platform, kShellName) : "";
  manifest["live_shell_sha256"] = has_shell ? DigestOf(shell) : "";
  return manifest;
}

std::optional<fs::path> TReleaseCatalog::DownloadFile(const std::string& relative) const {
  if (root_.empty()) return std::nullopt;
  fs::path path = root_;
  std::size_t start = 0;
  int segments = 0;
  for (;;) {
    const std::size_t slash = relative.find('/', start);
    const std::string segment = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Allows up to three names, as in version, platform and file. An empty path, a doubled slash
    // or a closing slash yields an empty name and is refused.
    if (!IsPlainName(segment) || ++segments > 3) return std::nullopt;
    path /= segment;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Names alone cannot climb out, but a link inside the folder could point anywhere.
  std::error_code error;
  const fs::path real_root = fs::canonical(root_, error);
  if (error) return std::nullopt;
  const fs::path real = fs::canonical(path, error);
  if (error || !IsRegularFile(real)) return std::nullopt;
  // Compares whole path steps, not characters: with the root "/srv/rel", the file "/srv/rel-old/a"
  // differs at the second name, though its text starts the same.
  const auto [root_end, ignored] = std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end());
  if (root_end != real_root.end()) return std::nullopt;
  return real;
}
