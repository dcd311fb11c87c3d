#include "suite/backup/sync_action_path.h"

#include <vector>

#include "common/text.h"
#include "common/url_decode.h"

namespace {

constexpr std::string_view kApiPrefix = "/api/";
constexpr std::string_view kSyncPrefix = "/api/zevaro/sync/";

// Resolves "." and ".." segments as a URL's path is resolved; ".." never climbs above the root. Empty
// segments ("//") are kept, since the server keeps them too.
std::string WithoutDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  std::size_t begin = 1;  // past the leading "/"
  bool ends_in_folder = false;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(begin, end - begin);
    const bool last = end == path.size();
    if (segment == ".") {
      ends_in_folder = last;
    } else if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      ends_in_folder = last;
    } else {
      kept.push_back(segment);
      ends_in_folder = false;
    }
    begin = end + 1;
  }
  std::string out;
  for (const std::string_view segment : kept) {
    out += '/';
    out += segment;
  }
  if (out.empty() || ends_in_folder) out += '/';
  return out;
}

bool KeptInPath(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

// Printable ASCII stays, so a query's own "%XX", "=" and "&" reach the server as the phone wrote them;
// blanks, control bytes, "#" (which would end the target) and a second "?" (which the server refuses) are
// encoded.
bool KeptInQuery(unsigned char c) { return c > 0x20 && c < 0x7F && c != '#' && c != '?'; }

template <typename TKeep>
std::string PercentEncoded(std::string_view text, TKeep keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> SyncReplayTarget(std::string_view raw) {
  const std::string trimmed = Trim(raw);
  std::string_view text = trimmed;
  text = text.substr(0, text.find('#'));
  const std::size_t mark = text.find('?');
  const std::string_view raw_path = text.substr(0, mark);
  const std::string_view query = mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);

  const std::string decoded = DecodeUrl(raw_path, false);
  if (decoded.empty() || decoded.front() != '/') return std::nullopt;
  const std::string path = WithoutDotSegments(decoded);
  if (!StartsWith(path, kApiPrefix) || StartsWith(path, kSyncPrefix)) return std::nullopt;

  std::string target = PercentEncoded(path, KeptInPath);
  if (!query.empty()) {
    target += '?';
    target += PercentEncoded(query, KeptInQuery);
  }
  return target;
}

std::optional<std::string> SyncReplayMethod(std::string_view method) {
  const std::string verb = AsciiUpper(Trim(method));
  if (verb.empty()) return std::string("POST");
  for (const char c : verb) {
    if (c < 'A' || c > 'Z') return std::nullopt;
  }
  return verb;
}
