/*
 * Builds the whole service from one config and runs it. The constructor opens the database,
 * creates the stores on it, registers their routes and hands the router's handlers to the HTTP
 * server. Serve then runs the server on the calling thread and the room clean-up on a second one;
 * stopped_, guarded by stop_mutex_, tells the latter to finish. Listen comes before Serve.
 */
#include "vendor_service/app/vendor_service.h"

#include <iostream>
#include <thread>

#include "vendor_service/admin/admin_page.h"
#include "vendor_service/releases/release_routes.h"
#include "vendor_service/rooms/room_page_routes.h"
#include "vendor_service/rooms/room_routes.h"
#include "vendor_service/support/support_routes.h"
#include "vendor_service/vault/vault_routes.h"

namespace {

constexpr auto kCleanUpEvery = std::chrono::hours(1);

std::filesystem::path OwnerOnlyFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Replaces the permissions of a folder that already existed, too, so group and others lose
  // access to it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return folder;
}

}  // namespace

std::string PublicUrlOf(const TVendorConfig& config) {
  if (!config.public_url.empty()) return config.public_url;
  const bool ipv6 = config.bind.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + config.bind + "]" : config.bind) + ":" + std::to_string(config.port);
}

TVendorService::TVendorService(TVendorConfig config) : config_(std::move(config)) {
  const std::filesystem::path data_dir = OwnerOnlyFolder(config_.data_dir);
  database_ = std::make_unique<TVendorDatabase>(data_dir);
  rooms_ = std::make_unique<TRoomStore>(*database_, config_.rooms, config_.clock);
  vault_ = std::make_unique<TVaultStore>(*database_, data_dir, config_.vault, config_.clock);
  releases_ = std::make_unique<TReleaseCatalog>(config_.releases_dir, PublicUrlOf(config_));
  support_ = std::make_unique<TSupportStore>(*database_, config_.clock);
  admin_ = std::make_unique<TAdminAccess>(config_.admin_token, config_.clock);

  // Routes are added before the server is made, because it receives its handlers from the router
  // at that point.
  AddSupportRoutes(router_, *support_);
  AddReleaseRoutes(router_, *releases_);
  AddVaultRoutes(router_, *vault_);
  AddRoomRoutes(router_, *rooms_);
  AddRoomPageRoutes(router_);
  AddAdminRoutes(router_, *admin_, *support_, PublicUrlOf(config_).rfind("https://", 0) == 0);
  server_ = std::make_unique<THttpServer>(config_.server, router_.Handlers());
}

TVendorService::~TVendorService() { Stop(); }

bool TVendorService::Listen(int port) { return server_->Listen(config_.bind, port); }

int TVendorService::RemoveIdleRooms() { return rooms_->RemoveIdleRooms(); }

void TVendorService::CleanUpUntilStopped() {
  std::unique_lock<std::mutex> hold(stop_mutex_);
  while (!stopped_) {
    // The lock is dropped during the removal so that Stop does not have to wait for the database
    // work.
    hold.unlock();
    // An exception leaving the thread's function would end the process; a failed round is logged
    // and tried again an hour later.
    try {
      const int removed = RemoveIdleRooms();
      if (removed > 0) std::cerr << "[vendor] removed " << removed << " idle room(s)" << std::endl;
    } catch (const std::exception& error) {
      std::cerr << "[vendor] removing idle rooms failed: " << error.what() << std::endl;
    }
    hold.lock();
    // Wakes early when stopped_ is set; the condition also makes it ignore spurious wake-ups.
    stop_signal_.wait_for(hold, kCleanUpEvery, [this] { return stopped_; });
  }
}

void TVendorService::Serve() {
  std::thread clean_up([this] { CleanUpUntilStopped(); });
  server_->Serve();
  {
    // Set here as well as in Stop, so that join returns even when the server finished without Stop
    // being called.
    std::lock_guard<std::mutex> hold(stop_mutex_);
    stopped_ = true;
  }
  stop_signal_.notify_all();
  clean_up.join();
}

void TVendorService::Stop() {
  {
    std::lock_guard<std::mutex> hold(stop_mutex_);
    stopped_ = true;
  }
  stop_signal_.notify_all();
  server_->Stop();
}
