/*
 * Computes a file's SHA-256 through OpenSSL's incremental digest interface, so memory use does not
 * grow with the file. Every failure along the way gives an empty string, which no real digest
 * equals.
 */
#include "suite/services/updates/file_sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

#include "suite/services/sha256_hex.h"

namespace {

// Lets unique_ptr release the OpenSSL context on each early return.
struct TDigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::string FileSha256(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "";
  const std::unique_ptr<EVP_MD_CTX, TDigestContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return "";
  // Read in pieces: an update can be hundreds of megabytes.
  std::vector<char> buffer(1 << 16);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and ends the loop, but its bytes still count: 70000
    // bytes arrive as 65536 and then 4464.
    const std::streamsize got = file.gcount();
    if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) return "";
  }
  // End of file does not set the bad bit; a read error does, and the digest of a partial file must
  // not be returned.
  if (file.bad()) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
  return HexText(std::string_view(reinterpret_cast<const char*>(digest), length));
}
