/*
 * Serves the phone page from the embedded files through two GET routes. "/room" redirects to
 * "/room/", and what follows that slash is looked up by name and sent with a content type chosen
 * from its ending. No path reaches the disk, so a name that is not in the embedded list is simply
 * a 404.
 */
#include "vendor_service/rooms/room_page_routes.h"

#include <string_view>

#include "common/text.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/rooms/room_page_files.h"

namespace {

const TEmbeddedFile* FindFile(std::string_view name) {
  for (const TEmbeddedFile& file : RoomPageFiles()) {
    // The whole name must match, including case; there is no decoding or path handling here.
    if (name == file.name) return &file;
  }
  return nullptr;
}

std::string ContentTypeOf(std::string_view name) {
  const auto ends = [name](std::string_view suffix) {
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the suffix.
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".ico")) return "image/x-icon";
  if (ends(".webmanifest")) return "application/manifest+json";
  return "application/octet-stream";
}

}  // namespace

void AddRoomPageRoutes(TVendorRouter& router) {
  router.Add({"GET", "/room", false, 0, [](const THttpRequest&, const std::string&, THttpResponse& response) {
                // The closing slash matters to the page: from "/room" a relative "app.js" would
                // mean "/app.js", but from "/room/" it means "/room/app.js".
                response.status = 301;
                // Relative, so that the page also opens behind a reverse proxy that serves it under a prefix.
                response.set_header("Location", "room/");
              }});
  router.Add({"GET", "/room/", true, 0, [](const THttpRequest&, const std::string& name, THttpResponse& response) {
                // An empty tail is a request for "/room/" itself.
                const TEmbeddedFile* file = FindFile(name.empty() ? std::string_view("index.html") : name);
                if (file == nullptr) throw TRefusal(404, "Not found.");
                response.status = 200;
                // The size is passed along because images may hold zero bytes, at which a plain C
                // string would end.
                response.body.assign(reinterpret_cast<const char*>(file->bytes), file->size);
                response.body_is_final = true;
                response.set_header("Content-Type", ContentTypeOf(file->name));
                // Browsers may keep a copy but must check with the service before using it, so a
                // new build's files are not masked by old ones.
                response.set_header("Cache-Control", "no-cache");
                response.set_header("X-Content-Type-Options", "nosniff");
                // The page loads only its own files and talks only to this service.
                response.set_header("Content-Security-Policy",
                                    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                                    "img-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
                response.set_header("Referrer-Policy", "no-referrer");
              }});
}
