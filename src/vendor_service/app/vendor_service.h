// The vendor service put together: database, stores, routes and the HTTP server, and the hourly clean-up
// of idle rooms.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "vendor_service/admin/admin_access.h"
#include "vendor_service/app/vendor_config.h"
#include "vendor_service/http/vendor_router.h"
#include "vendor_service/releases/release_catalog.h"
#include "vendor_service/rooms/room_store.h"
#include "vendor_service/store/vendor_database.h"
#include "vendor_service/support/support_store.h"
#include "vendor_service/vault/vault_store.h"

class TVendorService {
 public:
  // Makes the data folder (owner-only) and opens the database; throws when either fails.
  explicit TVendorService(TVendorConfig config);
  ~TVendorService();

  // Binds config.bind:port; false when the address is unusable or the port taken.
  bool Listen(int port);
  // Serves until Stop(); removes idle rooms at the start and every hour while it runs.
  void Serve();
  // From any thread but a handler.
  void Stop();

  // The clean-up on demand; returns how many rooms went.
  int RemoveIdleRooms();

 private:
  void CleanUpUntilStopped();

  TVendorConfig config_;
  std::unique_ptr<TVendorDatabase> database_;
  std::unique_ptr<TRoomStore> rooms_;
  std::unique_ptr<TVaultStore> vault_;
  std::unique_ptr<TReleaseCatalog> releases_;
  std::unique_ptr<TSupportStore> support_;
  std::unique_ptr<TAdminAccess> admin_;
  TVendorRouter router_;
  std::unique_ptr<THttpServer> server_;

  std::mutex stop_mutex_;
  std::condition_variable stop_signal_;
  bool stopped_ = false;
};
