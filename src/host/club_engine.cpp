#include "host/club_engine.h"

#include "api/gym_fit_api_thread.h"
#include "store/gym_fit_db.h"
#include "suite/services/updates/update_launch.h"
#include "suite/services/zevaro_manager.h"

TClubEngine::TClubEngine(const std::string& db_path, int first_port, const std::string& bind_address,
                         const std::string& app_dir, const std::string& ui_dir)
    : db_(std::make_unique<TGymFitDB>(db_path)),
      api_(std::make_unique<TGymFitApiThread>(*db_, first_port, bind_address, app_dir, THttpServerLimits{},
                                              ui_dir)) {}

TClubEngine::~TClubEngine() { Shutdown(); }

int TClubEngine::Start(std::chrono::milliseconds bind_wait) {
  api_->Start();
  return api_->WaitUntilBound(bind_wait) ? api_->Port() : 0;
}

TZevaroManager& TClubEngine::SuiteManager() { return api_->Manager(); }

void TClubEngine::Shutdown() {
  std::lock_guard<std::mutex> guard(shutdown_mutex_);
  std::string staged_update;
  if (api_) {
    api_->Stop();
    // A cycle still running may stage an update as it ends, so the workers are joined before it is taken.
    api_->Manager().Shutdown();
    staged_update = api_->Manager().TakePendingUpdateScript();
  }
  api_.reset();
  db_.reset();
  // Last: the script replaces the executable and starts the new version on this data folder, so nothing
  // may be serving or hold the database open any more.
  LaunchUpdateScript(staged_update);
}
