/*
 * Answers GET requests for a few fixed paths and leaves the rest to the caller by returning false
 * with the reply untouched. File names come from constants here, never from the request, so a path
 * cannot reach other files. Files are read anew on each request, so a replaced icon or style sheet
 * is picked up without a restart. What is missing on disk is made up for by a fallback that
 * depends on the kind of asset.
 */
#include "suite/gateway/shell_assets.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "suite/services/zevaro_manager.h"

namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ignored;
  // The error_code form reports a missing or unreachable path as false instead of throwing, and a
  // folder of that name is turned away as well.
  if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string IconLetter(const std::string& app_name) {
  const char first = app_name.empty() ? 'Z' : app_name.front();
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  // Clearing bit 0x20 makes an ASCII letter upper case: "g" is 0x67 and becomes 0x47, "G". A digit
  // or a byte of a non-ASCII letter gives "Z", so the result can go into the SVG without escaping.
  return std::string(1, letter ? static_cast<char>(first & ~0x20) : 'Z');
}

std::string BuiltInIcon(const std::string& app_name) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" rx="16" )"
         R"(fill="#047857"/><text x="32" y="42" text-anchor="middle" font-family="sans-serif" font-weight="900" )"
         R"(font-size="28" fill="#fff">)" +
         IconLetter(app_name) + "</text></svg>";
}

void ServeIcon(const TZevaroManager& manager, bool favicon, TSuiteReply& reply) {
  reply.status = 200;
  // A PNG in the interface folder serves both icon paths. Without it only the favicon is drawn,
  // and "/app-icon.png" gets 404.
  if (auto png = ReadWholeFile(manager.UiFolder() / "app-icon.png")) {
    reply.content_type = "image/png";
    reply.body = std::move(*png);
  } else if (favicon) {
    reply.content_type = "image/svg+xml";
    reply.body = BuiltInIcon(manager.AppName());
  } else {
    reply.status = 404;
    reply.content_type = "text/plain";
    reply.body.clear();
  }
}

// The program's own copy wins over the shared one; a missing file still answers 200 so that a page that
// links it keeps working without the shared shell.
void ServeShared(const TZevaroManager& manager, const char* file_name, const char* content_type,
                 const char* not_found, TSuiteReply& reply) {
  reply.status = 200;
  reply.content_type = content_type;
  const std::filesystem::path shared = std::filesystem::path(manager.AppDir()) / ".." / "common" / file_name;
  auto text = ReadWholeFile(manager.UiFolder() / file_name);
  if (!text) text = ReadWholeFile(shared);
  reply.body = text ? std::move(*text) : not_found;
}

}  // namespace

bool ServeShellAsset(const TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  if (request.method != "GET") return false;
  if (request.path == "/favicon.ico" || request.path == "/app-icon.png") {
    ServeIcon(manager, request.path == "/favicon.ico", reply);
  } else if (request.path == "/zevaro-mobile-first.css") {
    ServeShared(manager, "zevaro-mobile-first.css", "text/css; charset=utf-8", "/* zevaro-mobile-first.css not found */",
                reply);
  } else if (request.path == "/zevaro-shell.js") {
    ServeShared(manager, "zevaro-shell.js", "application/javascript; charset=utf-8", "/* zevaro-shell not found */",
                reply);
  } else {
    return false;
  }
  return true;
}
