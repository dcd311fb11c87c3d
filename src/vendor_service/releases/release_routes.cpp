/*
 * Connects the release catalog to two GET routes, one for the manifest and one for the files it
 * points to. A catalog result of nothing becomes a 404 by way of TRefusal, which the router turns
 * into the JSON envelope. The handlers keep a reference to the catalog, so it must outlive the
 * router.
 */
#include "vendor_service/releases/release_routes.h"

#include <fstream>
#include <sstream>

#include "vendor_service/core/refusal.h"
#include "vendor_service/http/vendor_reply.h"

void AddReleaseRoutes(TVendorRouter& router, TReleaseCatalog& catalog) {
  router.Add({"GET", "/api/suite/zevaro-gym-fit/update-manifest", false, 0,
              [&catalog](const THttpRequest& request, const std::string&, THttpResponse& response) {
                std::optional<TJson> manifest = catalog.Manifest(request.get_param_value("os"));
                if (!manifest) throw TRefusal(404, "No release for this platform.");
                JsonReply(response, 200, *manifest);
              }});
  router.Add({"GET", "/api/suite/zevaro-gym-fit/releases/", true, 0,
              [&catalog](const THttpRequest&, const std::string& relative, THttpResponse& response) {
                // The router has already removed the route prefix, so relative is a path like
                // "1.3.0/linux-x64/zevaro-fit".
                const std::optional<std::filesystem::path> file = catalog.DownloadFile(relative);
                if (!file) throw TRefusal(404, "No such release file.");
                std::ifstream in(*file, std::ios::binary);
                std::ostringstream bytes;
                // The whole file is held in memory before the reply is filled, so a read error can
                // still become a 500 instead of a broken download.
                bytes << in.rdbuf();
                if (in.bad()) throw std::runtime_error("reading " + file->string() + " failed");
                response.status = 200;
                response.body = std::move(bytes).str();
                response.body_is_final = true;
                response.set_header("Content-Type", "application/octet-stream");
                response.set_header("X-Content-Type-Options", "nosniff");
              }});
}
