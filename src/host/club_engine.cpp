#include "host/club_engine.h"

#include "api/gym_fit_api_thread.h"
#include "store/gym_fit_db.h"

TClubEngine::TClubEngine(const std::string& db_path, int first_port, const std::string& bind_address,
                         const std::string& app_dir)
    : db_(std::make_unique<TGymFitDB>(db_path)),
      api_(std::make_unique<TGymFitApiThread>(*db_, first_port, bind_address, app_dir)) {}

TClubEngine::~TClubEngine() { Shutdown(); }

int TClubEngine::Start(std::chrono::milliseconds bind_wait) {
  api_->Start();
  return api_->WaitUntilBound(bind_wait) ? api_->Port() : 0;
}

TZevaroManager& TClubEngine::SuiteManager() { return api_->Manager(); }

void TClubEngine::Shutdown() {
  std::lock_guard<std::mutex> guard(shutdown_mutex_);
  if (api_) api_->Stop();
  api_.reset();
  db_.reset();
}
