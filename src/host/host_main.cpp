#include "host/host_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <signal.h>
#include <string.h>

#include "api/gym_fit_api_thread.h"
#include "host/app_folder.h"
#include "host/club_engine.h"
#include "host/desktop_host.h"
#include "host/host_options.h"
#include "host/launch_mode.h"
#include "host/local_server_probe.h"
#include "platform/folder_lock.h"
#include "platform/owner_only_files.h"
#include "platform/shutdown_signals.h"
#include "suite/services/url_map.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kWindowTitle = "Zevaro Fit \u2014 Gym, Fitness Studio & Sports Club Manager";
constexpr int kWindowWidth = 1380;
constexpr int kWindowHeight = 860;
// Sixteen bind attempts take milliseconds; the margin covers a machine busy starting up.
constexpr std::chrono::milliseconds kBindWait{6500};

// The address this machine reaches the server at: loopback when it listens on every interface.
std::string ProbeHostFor(const std::string& bind_address) {
  return bind_address == "0.0.0.0" ? "127.0.0.1" : bind_address;
}

// Runs on the signal watcher thread while the main thread may be inside a window loop it cannot leave, so
// the process ends here, after the same shutdown order as a closed window.
[[noreturn]] void ShutDownOnSignal(TClubEngine& engine, int signal_number) {
  std::cerr << "zevaro-fit: " << sigdescr_np(signal_number) << ", stopping" << std::endl;
  engine.Shutdown();
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(0);
}

// Takes the data folder for this copy of the program, creating the folder when missing. Null, after a line
// on stderr, when another running copy has it or it cannot be locked; the database is not touched then.
std::unique_ptr<TFolderLock> ClaimDataFolder(const std::string& app_dir, const std::string& db_path) {
  const std::filesystem::path lock_path = DataLockPathIn(app_dir);
  std::error_code error;
  std::filesystem::create_directories(lock_path.parent_path(), error);
  if (error) {
    std::cerr << "zevaro-fit: cannot open the club database " << db_path << ": cannot create the folder "
              << lock_path.parent_path().string() << ": " << error.message() << "\n";
    return nullptr;
  }
  auto lock = std::make_unique<TFolderLock>(lock_path.string());
  switch (lock->State()) {
    case TFolderLock::TState::kHeld:
      return lock;
    case TFolderLock::TState::kInUse:
      std::cerr << "zevaro-fit: the data folder " << lock_path.parent_path().string()
                << " is in use by another running copy of Zevaro Fit; close that one first.\n";
      return nullptr;
    case TFolderLock::TState::kFailed:
      break;
  }
  std::cerr << "zevaro-fit: cannot open the club database " << db_path << ": " << lock->Error() << "\n";
  return nullptr;
}

}  // namespace

int RunZevaroFit(const std::vector<std::string>& args) {
  MakeNewFilesOwnerOnly();
  BlockShutdownSignals();

  THostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    std::cerr << "zevaro-fit: " << error << " (see zevaro-fit --help)\n";
    return 2;
  }
  if (options.show_help) {
    std::cout << HostUsageText();
    return 0;
  }

  const TRuntimeFolders folders = ResolveRuntimeFolders(options.app_dir);
  const std::string& app_dir = folders.app_dir;
  const std::string db_path = DatabasePathIn(app_dir);
  // Held until the process ends: released only after the engine has closed the database.
  const std::unique_ptr<TFolderLock> data_lock = ClaimDataFolder(app_dir, db_path);
  if (!data_lock) return 1;
  std::shared_ptr<TClubEngine> engine;
  try {
    engine = std::make_shared<TClubEngine>(db_path, options.first_port, options.bind_address, app_dir,
                                           folders.program_dir + "ui/");
  } catch (const std::exception& open_error) {
    std::cerr << "zevaro-fit: cannot open the club database " << db_path << ": " << open_error.what() << "\n";
    return 1;
  }
  // After the store, which creates a runtime folder that does not exist yet.
  EnterAppDir(app_dir);
  // The restart route stops the program as an operator's signal does, so the watcher below runs the same
  // orderly shutdown (a signal sent before the watcher starts waits, blocked, until it does).
  engine->SuiteManager().SetShutdownRequest(RequestOrderlyShutdown);

  const int port = engine->Start(kBindWait);
  if (port == 0) {
    const int last_port = options.first_port + TGymFitApiThread::kBindAttempts - 1;
    std::cerr << "zevaro-fit: cannot listen on " << options.bind_address << " at any port from "
              << options.first_port << " to " << last_port << "\n";
    engine->Shutdown();
    return 1;
  }
  if (port != options.first_port) {
    std::cout << "[ZevaroCode] Port " << options.first_port << " is not available; listening on port " << port
              << " instead" << std::endl;
  }
  // Said at start-up, since a redirected desk would otherwise send payments and messages somewhere unexpected
  // without a trace.
  if (const std::optional<std::string> url_map_line = UrlMapStartupLine()) std::cout << *url_map_line << std::endl;

  WatchShutdownSignals([engine](int signal_number) { ShutDownOnSignal(*engine, signal_number); });

  const std::string probe_host = ProbeHostFor(options.bind_address);
  RunDesktopHost({kWindowTitle, LocalUrl(probe_host, port), probe_host, app_dir, folders.program_dir, kWindowWidth,
                  kWindowHeight, IsHeadlessLaunch(args)});
  engine->Shutdown();
  return 0;
}
