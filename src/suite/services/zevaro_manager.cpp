/*
 * Sets up the folders and threads behind the suite services and passes processes and HTTP on to
 * their helpers. Installed callbacks are stored under small mutexes and copied out before they are
 * called, so they run with none of those held. Background workers live in a list guarded together
 * with the shutdown flag, while the staged update falls under the data lock. Stopping the threads
 * and launching the update are separate steps, because the launch has to wait until the program
 * has closed its database.
 */
#include "suite/services/zevaro_manager.h"

#include "platform/child_process.h"
#include "platform/lan_address.h"
#include "suite/services/api_base.h"
#include "suite/services/machine_identity.h"
#include "suite/services/suite_text.h"
#include "suite/services/updates/update_launch.h"

namespace {

std::string WithTrailingSlash(std::string folder) {
  // Either kind of slash counts as an ending, so "app" becomes "app/" while "app\" stays as it is.
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order listed here.
// app_dir_ has to stay declared before ui_dir_ and machine_id_, which both read it with its slash
// in place.
TZevaroManager::TZevaroManager(std::string_view app_slug, std::string_view app_name, std::string_view app_dir,
                               std::uint16_t port, std::string_view ui_dir)
    : app_slug_(AsciiLower(Trim(app_slug))),
      app_name_(Trim(app_name)),
      app_dir_(WithTrailingSlash(std::string(app_dir))),
      ui_dir_(ui_dir.empty() ? std::filesystem::path(app_dir_ + "ui") : std::filesystem::path(ui_dir)),
      port_(port),
      machine_id_(ComputeMachineId(app_dir_)),
      lan_ip_(FirstPrivateIpv4Address().value_or("127.0.0.1")) {
  // A folder that cannot be made shows up later, as the failing write of whoever needs it.
  std::error_code ignored;
  for (const auto& folder : {DataFolder(), UpdatesFolder(), BackupsFolder()}) {
    std::filesystem::create_directories(folder, ignored);
  }
  // Created in the constructor's body, once every member exists, because the scheduler is given
  // the whole manager.
  SchedulerThread = std::make_unique<TZevaroBackupSchedulerThread>(*this, stop_);
}

TZevaroManager::~TZevaroManager() { Shutdown(); }

// Plain appending works because app_dir_ ends in a slash: "app/" gives "app/data".
std::filesystem::path TZevaroManager::DataFolder() const { return app_dir_ + "data"; }
std::filesystem::path TZevaroManager::UpdatesFolder() const { return app_dir_ + "updates"; }
std::filesystem::path TZevaroManager::UiFolder() const { return ui_dir_; }
std::filesystem::path TZevaroManager::BackupsFolder() const { return app_dir_ + "backups"; }
std::filesystem::path TZevaroManager::IntegrationsPath() const { return DataFolder() / "zevaro_integrations.json"; }
std::filesystem::path TZevaroManager::SmsLogPath() const { return DataFolder() / "zevaro_sms_log.json"; }
std::filesystem::path TZevaroManager::NotificationsPath() const { return DataFolder() / "zevaro_notifications.json"; }
std::filesystem::path TZevaroManager::TicketsPath() const { return DataFolder() / "zevaro_tickets.json"; }
std::filesystem::path TZevaroManager::BusinessPath() const { return DataFolder() / "zevaro_business.json"; }
std::filesystem::path TZevaroManager::CustomersPath() const { return DataFolder() / "zevaro_customers.json"; }
std::filesystem::path TZevaroManager::BackupConfigPath() const { return DataFolder() / "zevaro_backup_config.json"; }
std::filesystem::path TZevaroManager::RbacPath() const { return DataFolder() / "zevaro_rbac.json"; }

void TZevaroManager::SetLiveClubDatabase(TGymFitDB& store, std::mutex& lock) {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  // A mutex cannot be copied, so the caller's own lock is referred to and must outlive its use
  // through here.
  live_club_database_.emplace(TLiveClubDatabase{store, lock});
}

const TLiveClubDatabase* TZevaroManager::LiveClubDatabase() const {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  // The pointer leads into the member itself and outlives the guard, so installing another
  // database while someone uses it would pull it from under them.
  return live_club_database_ ? &*live_club_database_ : nullptr;
}

void TZevaroManager::SetScheduledCheck(std::string_view name, TScheduledCheck check) {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  for (auto& [installed_name, installed_check] : scheduled_checks_) {
    // Replacing in place keeps the check's position in the running order; a new name goes to the
    // end.
    if (installed_name == name) {
      installed_check = std::move(check);
      return;
    }
  }
  scheduled_checks_.emplace_back(std::string(name), std::move(check));
}

std::vector<std::pair<std::string, TZevaroManager::TScheduledCheck>> TZevaroManager::ScheduledChecks() const {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  // Returns a copy, so a check installed during a tick is first seen by the next call.
  return scheduled_checks_;
}

void TZevaroManager::SetTeamSyncStep(TScheduledCheck step) {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  team_sync_step_ = std::move(step);
}

TZevaroManager::TScheduledCheck TZevaroManager::TeamSyncStep() const {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  return team_sync_step_;
}

std::int64_t TZevaroManager::UnixNow() const {
  std::function<std::int64_t()> clock;
  {
    // The clock is called after this block because hooks_mutex_ is not recursive: a clock that
    // used one of the hook methods would otherwise deadlock.
    std::lock_guard<std::mutex> guard(hooks_mutex_);
    clock = clock_;
  }
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void TZevaroManager::SetClock(std::function<std::int64_t()> clock) {
  std::lock_guard<std::mutex> guard(hooks_mutex_);
  clock_ = std::move(clock);
}

void TZevaroManager::StartBackgroundCheck() {
  std::lock_guard<std::mutex> guard(workers_mutex_);
  // Tested under the same mutex as the insertion below, so no worker can join the list after
  // Shutdown has set the flag and emptied it.
  if (shut_down_) return;
  // Joining finished workers here keeps a long run of update checks from piling up threads.
  bg_threads_.remove_if([](const auto& worker) { return worker->Finished(); });
  bg_threads_.push_back(std::make_unique<TZevaroBgThread>(*this, stop_));
}

std::string TZevaroManager::TakePendingUpdateScript() {
  std::string script;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Reading and clearing happen in one step under the lock, so of two callers only one gets the
  // path and the script is not started twice. UpdateStatus is left as it was.
  script.swap(PendingUpdateScript);
  return script;
}

void TZevaroManager::LaunchPendingUpdate() { LaunchUpdateScript(TakePendingUpdateScript()); }

void TZevaroManager::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(workers_mutex_);
    // A second caller returns at once, even while the first is still waiting for threads to end.
    if (shut_down_) return;
    shut_down_ = true;
  }
  // Raised before the thread objects are destroyed, so that the threads being joined have already
  // been told to stop.
  stop_.Raise();
  SchedulerThread.reset();
  std::list<std::unique_ptr<TZevaroBgThread>> workers;
  {
    std::lock_guard<std::mutex> guard(workers_mutex_);
    // The workers are moved out so that they are joined without workers_mutex_ held. A worker that
    // calls StartBackgroundCheck meanwhile can then take the mutex, see the flag and return.
    workers.swap(bg_threads_);
  }
  workers.clear();
}

void TZevaroManager::SetShutdownRequest(std::function<void()> request) {
  std::lock_guard<std::mutex> guard(shutdown_request_mutex_);
  shutdown_request_ = std::move(request);
}

void TZevaroManager::RequestShutdown() {
  std::function<void()> request;
  {
    std::lock_guard<std::mutex> guard(shutdown_request_mutex_);
    // Copied so that the request runs without the mutex and may itself install another one.
    request = shutdown_request_;
  }
  if (request) request();
}

bool TZevaroManager::RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                                std::string& output, int time_limit_ms) const {
  // The program name comes first and each argument stays an element of its own, so spaces in one
  // need no quoting.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  TChildProcessResult result = RunChildProcess(argv, time_limit_ms);
  // Filled in before success is judged, so a caller can also read what a failed or timed-out
  // program printed.
  output = Trim(result.output);
  return result.started && !result.timed_out && result.exit_code == 0;
}

bool TZevaroManager::HttpRequest(const std::string& method, const std::string& url, const std::string& body,
                                 const std::string& content_type, const std::string& accept_type,
                                 const std::vector<std::string>* extra_headers, std::string& response_body,
                                 int& status) const {
  return outbound_http_.Request(method, url, body, content_type, accept_type, extra_headers, response_body, status);
}

bool TZevaroManager::JsonRequest(const std::string& method, const std::string& url, const std::string& body,
                                 std::string& response_body) const {
  return outbound_http_.Json(method, url, body, response_body);
}

bool TZevaroManager::DownloadFile(const std::string& url, const std::filesystem::path& destination) const {
  return outbound_http_.Download(url, destination);
}

bool TZevaroManager::RedirectsUrl(const std::string& url) const { return outbound_http_.Redirects(url); }

// The leading "::" picks the free function; without it the name would find this method, which
// would call itself forever.
std::string TZevaroManager::ApiBase() const { return ::ApiBase(); }
