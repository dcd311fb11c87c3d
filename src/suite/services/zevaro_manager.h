// TZevaroManager: the one object behind every suite service. It holds the program's identity, the state the
// suite routes share (update state, staff sessions), the lock that serialises the suite's data files, the
// paths of those files, and the background threads; the HTTP server creates it once and frees it last.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/services/background_threads.h"
#include "suite/services/json_file_cache.h"
#include "suite/services/live_club_database.h"
#include "suite/services/outbound_http.h"
#include "suite/services/session_table.h"
#include "suite/services/suite_version.h"

// Consecutive wrong PINs of one staff account, PIN checks still being hashed, and until when sign-in stays
// refused.
struct TPinFailures {
  int in_a_row = 0;
  int in_flight = 0;
  std::chrono::steady_clock::time_point locked_until{};
};

class TZevaroManager {
 public:
  static constexpr const char* SuiteVersion = kSuiteVersion;
  static constexpr const char* PlatformName = kSuitePlatformName;

  // The slug is trimmed and lower-cased, the name trimmed, and a missing "/" added to the folder. Creates
  // the data, updates and backups folders and starts the scheduler thread. ui_dir is where the interface
  // files lie, app_dir + "ui" when empty (an installed program reads them where it is installed while its
  // data lives elsewhere).
  TZevaroManager(std::string_view app_slug, std::string_view app_name, std::string_view app_dir,
                 std::uint16_t port, std::string_view ui_dir = {});
  // Shutdown(), then frees everything.
  ~TZevaroManager();
  TZevaroManager(const TZevaroManager&) = delete;
  TZevaroManager& operator=(const TZevaroManager&) = delete;

  // Identity, fixed at construction (the port once bound) and read without the lock.
  const std::string& AppSlug() const { return app_slug_; }
  const std::string& AppName() const { return app_name_; }
  const std::string& AppDir() const { return app_dir_; }
  std::uint16_t Port() const { return port_.load(); }
  // The port the server actually bound, which is later in the range when the first one was taken; other
  // desks are pointed at it.
  void SetPort(std::uint16_t port) { port_.store(port); }
  const std::string& MachineId() const { return machine_id_; }
  // This PC's private IPv4 address, or "127.0.0.1" when it has none.
  const std::string& LanIp() const { return lan_ip_; }

  // Folders and data files.
  std::filesystem::path DataFolder() const;
  std::filesystem::path UpdatesFolder() const;
  std::filesystem::path UiFolder() const;
  std::filesystem::path BackupsFolder() const;
  std::filesystem::path IntegrationsPath() const;
  std::filesystem::path SmsLogPath() const;
  std::filesystem::path NotificationsPath() const;
  std::filesystem::path TicketsPath() const;
  std::filesystem::path BusinessPath() const;
  std::filesystem::path CustomersPath() const;
  std::filesystem::path BackupConfigPath() const;
  std::filesystem::path RbacPath() const;

  // Held around every load-modify-save of a data file and every use of the fields below. Recursive, since
  // the loaders run inside handlers that already hold it. Never held during outbound HTTP or child processes.
  std::recursive_mutex& Lock() { return lock_; }
  // Parsed copies of the data files that are read on every request.
  TJsonFileCache& DataFileCache() { return data_file_cache_; }

  // Shared state; hold Lock().
  std::string UpdateStatus = "up_to_date";
  std::string LatestVersion = SuiteVersion;
  std::string ReleaseNotes;
  std::string PendingUpdateScript;
  std::string HardwareJson = R"({"printers":[],"modems":[]})";
  bool SyncBusy = false;
  // True while a resend of undelivered support tickets runs; a second one then returns at once, so no
  // ticket goes to the vendor twice.
  bool TicketResendBusy = false;
  // Wrong-PIN counts per staff user id, for the sign-in lockout.
  std::map<std::string, TPinFailures> PinFailures;

  // Staff sign-in sessions; guarded by a lock of their own, not Lock().
  TSessionTable Sessions;

  // The club database the program serves and its club-route lock, for a restore to replace its contents
  // through; set once by the server before it serves. Null until then.
  void SetLiveClubDatabase(TGymFitDB& store, std::mutex& lock);
  const TLiveClubDatabase* LiveClubDatabase() const;

  // The backups and the renewal reminders are built above the manager, so the program installs the checks
  // its scheduler runs every tick, each under its name; until then the tick checks nothing. Installing a
  // name again replaces its check.
  using TScheduledCheck = std::function<void(TZevaroManager&)>;
  void SetScheduledCheck(std::string_view name, TScheduledCheck check);
  // The installed checks in the order of their first installation, copied so that none runs under a lock.
  std::vector<std::pair<std::string, TScheduledCheck>> ScheduledChecks() const;
  // The scheduler, so that a test can run one of its passes without waiting for its timer.
  TZevaroBackupSchedulerThread& Scheduler() { return *SchedulerThread; }

  // Unix time in seconds as the backup schedule reads it: the system clock, or the one a test installs to
  // move the schedule along without waiting (an empty function puts the system clock back).
  std::int64_t UnixNow() const;
  void SetClock(std::function<std::int64_t()> clock);

  // The team sync is built above the manager too: the program installs the step the vendor sync cycle runs
  // when team sync is set up; until then the cycle skips it. Installing again replaces it.
  void SetTeamSyncStep(TScheduledCheck step);
  TScheduledCheck TeamSyncStep() const;

  // Runs one vendor sync cycle on a worker of its own shortly from now.
  void StartBackgroundCheck();
  // Takes the staged update script's path, leaving none staged; empty when none is.
  std::string TakePendingUpdateScript();
  // Starts a staged update script, if one is waiting, without waiting for it. The program calls it as the
  // very last step of its shutdown, once the database is closed (TClubEngine::Shutdown).
  void LaunchPendingUpdate();
  // Stops and joins every thread of the manager; a staged update stays staged. Idempotent.
  void Shutdown();

  // How the program asks itself for its orderly shutdown (the same as an operator's SIGTERM). The host
  // installs it at start-up; until then, and in tests that install a stand-in, nothing ends the process.
  void SetShutdownRequest(std::function<void()> request);
  // Calls the installed request, if any, and returns at once; the shutdown then runs elsewhere (and
  // launches a staged update once the database is closed). Never call it before the reply of the request that asked for it has left:
  // the shutdown stops the server.
  void RequestShutdown();

  // Runs the program (looked up on PATH) with the arguments, no shell involved. True exactly when it exited
  // with code 0 within the limit (0: no limit); output receives what it printed, trimmed, and is empty when
  // it could not be started.
  bool RunProcess(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                  int time_limit_ms) const;

  // Outbound HTTP (outbound_http.h), with ZEVARO_URL_MAP applied to every URL. Never call them holding Lock():
  // a transfer may take up to 16 s (120 s for a download).
  bool HttpRequest(const std::string& method, const std::string& url, const std::string& body,
                   const std::string& content_type, const std::string& accept_type,
                   const std::vector<std::string>* extra_headers, std::string& response_body, int& status) const;
  bool JsonRequest(const std::string& method, const std::string& url, const std::string& body,
                   std::string& response_body) const;
  bool DownloadFile(const std::string& url, const std::filesystem::path& destination) const;
  // Whether ZEVARO_URL_MAP sends the URL somewhere other than where it says.
  bool RedirectsUrl(const std::string& url) const;
  // The vendor service's root URL (api_base.h).
  std::string ApiBase() const;

 private:
  std::string app_slug_;
  std::string app_name_;
  std::string app_dir_;
  std::filesystem::path ui_dir_;
  std::atomic<std::uint16_t> port_;
  std::string machine_id_;
  std::string lan_ip_;

  std::recursive_mutex lock_;
  TJsonFileCache data_file_cache_;
  TOutboundHttp outbound_http_;

  mutable std::mutex hooks_mutex_;  // guards the four below
  std::optional<TLiveClubDatabase> live_club_database_;
  std::vector<std::pair<std::string, TScheduledCheck>> scheduled_checks_;
  TScheduledCheck team_sync_step_;
  std::function<std::int64_t()> clock_;

  std::mutex shutdown_request_mutex_;
  std::function<void()> shutdown_request_;

  TStopSignal stop_;
  std::unique_ptr<TZevaroBackupSchedulerThread> SchedulerThread;
  std::mutex workers_mutex_;  // guards bg_threads_ and shut_down_
  std::list<std::unique_ptr<TZevaroBgThread>> bg_threads_;
  bool shut_down_ = false;
};
