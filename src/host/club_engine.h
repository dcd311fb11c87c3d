// The running club engine: the data store and the API server over it, created in one order and freed in
// the reverse one, so the store checkpoints its write-ahead log as the very last use of the database.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

class TGymFitDB;
class TGymFitApiThread;
class TZevaroManager;

class TClubEngine {
 public:
  // Opens (or creates) the database at db_path and creates the server over it, not yet started; the server
  // serves the interface files from ui_dir. Errors of the store (a folder that cannot be made, a damaged
  // file) are thrown.
  TClubEngine(const std::string& db_path, int first_port, const std::string& bind_address,
              const std::string& app_dir, const std::string& ui_dir);
  // Shutdown().
  ~TClubEngine();
  TClubEngine(const TClubEngine&) = delete;
  TClubEngine& operator=(const TClubEngine&) = delete;

  // Starts the server and waits up to bind_wait for it to listen: the bound port, or 0 when no port of the
  // sixteen could be bound in time.
  int Start(std::chrono::milliseconds bind_wait);
  // The suite manager of the server; valid until Shutdown().
  TZevaroManager& SuiteManager();
  // Stops the server and joins its thread and the suite's workers, frees it, frees the store (which
  // checkpoints the database), and only then starts a staged update script, if any. Safe to call again,
  // and from a second thread at the same time (the later call waits for the first to finish).
  void Shutdown();

 private:
  std::mutex shutdown_mutex_;
  std::unique_ptr<TGymFitDB> db_;
  std::unique_ptr<TGymFitApiThread> api_;
};
