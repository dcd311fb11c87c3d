/*
 * Brings what a caller sends as a room code or a queued action into one fixed form, or turns it
 * down. A bad code gives an empty result and leaves the answer to the caller, while a bad action
 * throws TRefusal. An action is checked method first, then path, then body, and a new object is
 * built from just those three, so other fields sent along are dropped.
 */
#include "vendor_service/rooms/room_rules.h"

#include <array>

#include "common/text.h"
#include "common/url_decode.h"
#include "vendor_service/core/refusal.h"

namespace {

constexpr std::size_t kShortestCode = 4;
constexpr std::size_t kLongestCode = 32;
constexpr std::size_t kLongestPath = 2048;
constexpr std::array<const char*, 4> kMethods{"GET", "POST", "PUT", "DELETE"};

// The route part of a path, as the club program's server will read it (before "?", percent-decoded).
bool PathIsSafe(const std::string& path) {
  if (!StartsWith(path, "/api/") || StartsWith(path, "/api/zevaro/sync/")) return false;
  for (const char c : path) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and be
    // refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == '#') return false;
  }
  // Segments after "/api/": none empty, none "." or "..", so the path names exactly the route it shows.
  std::size_t start = 5;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == "." || segment == "..") return false;
    // "/api/a//b" is refused for its empty middle segment, while "/api/a/" passes because its
    // empty segment is the last.
    if (segment.empty() && slash != std::string::npos) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> NormaliseRoomCode(const std::string& sent) {
  std::string code = AsciiUpper(Trim(sent));
  if (code.size() < kShortestCode || code.size() > kLongestCode) return std::nullopt;
  for (const char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return std::nullopt;
  }
  return code;
}

TJson NormaliseQueuedAction(const TJson& action) {
  if (!action.is_object()) throw TRefusal(400, "\"action\" must be an object.");
  std::string method = AsciiUpper(Trim(TextField(action, "method", 16)));
  if (method.empty()) method = "POST";
  bool known = false;
  for (const char* allowed : kMethods) known = known || method == allowed;
  if (!known) throw TRefusal(400, "The action's method must be GET, POST, PUT or DELETE.");

  const std::string path = Trim(TextField(action, "path", kLongestPath));
  const std::string route = path.substr(0, path.find('?'));
  // Both forms must pass: "/api/%2e%2e/x" shows its ".." only once decoded. The query is not
  // checked here but stays in the queued path.
  if (!PathIsSafe(route) || !PathIsSafe(DecodeUrl(route, false))) {
    throw TRefusal(400, "The action's path must be a route under /api/ outside /api/zevaro/sync/.");
  }

  TJson body = TJson::object();
  const auto found = action.find("body");
  if (found != action.end() && !found->is_null()) {
    if (!found->is_object() && !found->is_string()) throw TRefusal(400, "The action's body must be an object or text.");
    body = *found;
  }
  TJson normalised = TJson::object();
  normalised["method"] = method;
  normalised["path"] = path;
  normalised["body"] = std::move(body);
  return normalised;
}
