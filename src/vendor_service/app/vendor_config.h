// Everything the service is started with: where it listens and keeps its data, its limits and its clock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "http/http_server.h"
#include "vendor_service/core/vendor_clock.h"
#include "vendor_service/rooms/room_store.h"
#include "vendor_service/vault/vault_store.h"

struct TVendorConfig {
  std::string bind = "127.0.0.1";
  int port = 19080;
  std::filesystem::path data_dir = "zevaro-vendor-data";
  // Empty: no releases are offered.
  std::filesystem::path releases_dir;
  // Empty: "http://<bind>:<port>".
  std::string public_url;
  // Nothing: the admin page is off.
  std::optional<std::string> admin_token;
  TRoomLimits rooms;
  TVaultLimits vault;
  THttpServerLimits server;
  TVendorClock clock = SystemUnixSeconds;
};

// The base of the download addresses the manifest hands out.
std::string PublicUrlOf(const TVendorConfig& config);
