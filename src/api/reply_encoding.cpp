/*
 * Replaces a finished reply's body with its gzip form when the body, its type and the client all
 * allow it. EncodeReplyBody tests the response's own state and size first, then the content type,
 * and parses the client's Accept-Encoding last. A reply that fails one of these tests leaves
 * unchanged. Gzip compresses the whole body in memory in one pass, and the header naming the
 * encoding is set only after the body has been replaced.
 */
#include "api/reply_encoding.h"

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/text.h"

namespace {

// Below this the gzip header and the time spent are not worth it.
constexpr std::size_t kCompressFrom = 1024;

bool IsCompressibleType(std::string_view content_type) {
  const std::string type = AsciiLower(content_type);
  // Prefixes are compared, so a parameter such as "; charset=utf-8" does not matter. The .xlsx
  // type matches none of them and goes out as it is; that format is already a zip archive.
  return StartsWith(type, "text/") || StartsWith(type, "application/json") ||
         StartsWith(type, "application/javascript") || StartsWith(type, "image/svg+xml") ||
         StartsWith(type, "application/vnd.ms-excel");
}

// True when Accept-Encoding lists gzip (or "*") without refusing it by a zero quality.
bool AcceptsGzip(const std::string& accept_encoding) {
  std::string_view rest = accept_encoding;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto semicolon = item.find(';');
    const std::string coding = AsciiLower(Trim(item.substr(0, semicolon)));
    if (coding != "gzip" && coding != "*") continue;
    // A coding without parameters is accepted: "br, gzip" skips br and returns true at gzip.
    if (semicolon == std::string_view::npos) return true;
    const std::string parameter = AsciiLower(Trim(item.substr(semicolon + 1)));
    if (!StartsWith(parameter, "q=")) return true;
    const std::string quality = Trim(std::string_view(parameter).substr(2));
    // A character other than "0" and "." means a quality above zero: "0.5" accepts because of the
    // 5, while "0.000" refuses.
    return quality.find_first_not_of("0.") != std::string::npos;
  }
  return false;
}

std::string Gzip(const std::string& data) {
  z_stream stream{};
  // Window bits 15 + 16 selects the gzip wrapper.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("Could not start compressing the reply.");
  }
  // deflateBound gives the largest size this input can need, so the single Z_FINISH call below has
  // room to end the stream.
  std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  // The buffer was sized for the worst case; total_out is the length really written.
  packed.resize(stream.total_out);
  // Released before the result is tested, so a failed compression also frees zlib's state.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("Could not compress the reply.");
  return packed;
}

}  // namespace

void EncodeReplyBody(const THttpRequest& request, THttpResponse& response) {
  if (response.body_is_final || response.body.empty() || !response.has_header("Content-Type")) return;
  // avail_in in Gzip is a 32-bit count; a body above UINT32_MAX would be cut short by the cast
  // there.
  if (response.body.size() < kCompressFrom || response.body.size() > UINT32_MAX ||
      !IsCompressibleType(response.get_header_value("Content-Type")) ||
      !AcceptsGzip(request.get_header_value("Accept-Encoding"))) {
    return;
  }
  response.body = Gzip(response.body);
  response.set_header("Content-Encoding", "gzip");
}
