/*
 * Measures check-in latency twice against one running server, first in quiet and then while a
 * backup is being made. The calling thread drives the check-in load both times, and in the second
 * round another thread posts the run-now request. An atomic flag, set once that post has returned,
 * is what ends the second load. The outcome struct is shared without a lock, so it may be read
 * only after the join.
 */
#include "checkins_during_backup.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "api/gym_fit_api_thread.h"
#include "checkin_load.h"
#include "load_runner.h"
#include "store/gym_fit_db.h"

namespace {

constexpr int kClients = 4;
constexpr int kFirstPort = 19187;
constexpr int kWarmUpRequests = 200;
constexpr std::chrono::minutes kRunNowLimit{10};

using Clock = std::chrono::steady_clock;

struct TRunNowOutcome {
  int status = 0;  // 0: no answer
  double seconds = 0;
  std::string body;
};

TRunNowOutcome PostRunNow(int port, const std::string& passphrase) {
  httplib::Client client("127.0.0.1", port);
  // A run-now answers only after its work, so the read limit has to outlast a long backup; hitting
  // it would leave status at 0.
  client.set_read_timeout(kRunNowLimit);
  const std::string body = nlohmann::json{{"passphrase", passphrase}}.dump();
  const auto start = Clock::now();
  const auto reply = client.Post("/api/zevaro/backup/run-now", body, "application/json");
  TRunNowOutcome outcome;
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (reply) {
    outcome.status = reply->status;
    outcome.body = reply->body;
  }
  return outcome;
}

}  // namespace

bool PrintCheckinsDuringBackup(const TAppFolder& folder, int members, const std::string& passphrase,
                               double quiet_seconds) {
  TGymFitDB db(folder.database);
  TGymFitApiThread server(db, kFirstPort, "127.0.0.1", folder.app_dir);
  server.Start();
  if (!server.WaitUntilBound(std::chrono::seconds(5))) {
    std::printf("the server did not bind\n");
    return false;
  }
  const int port = server.Port();
  const TSendOne checkin = CheckinByMemberNo(members);
  // The result is dropped on purpose, which keeps first-request costs out of the quiet figures.
  RunLoad(port, kClients, kWarmUpRequests, checkin);

  const auto quiet_until = Clock::now() + std::chrono::duration<double>(quiet_seconds);
  const TLoadResult quiet =
      RunLoadWhile(port, kClients, [quiet_until](int, int) { return Clock::now() < quiet_until; }, checkin);
  PrintLoad("POST /api/checkin, 4 clients, no backup", quiet);

  std::atomic<bool> backup_done{false};
  TRunNowOutcome run_now;
  std::thread backup([&] {
    run_now = PostRunNow(port, passphrase);
    // Set last, after the outcome is stored. A post that gets no answer also returns here with
    // status 0, so the load still ends.
    backup_done = true;
  });
  const TLoadResult during =
      RunLoadWhile(port, kClients, [&backup_done](int, int) { return !backup_done.load(); }, checkin);
  backup.join();
  PrintLoad("POST /api/checkin, 4 clients, during run-now", during);
  std::printf("  POST /api/zevaro/backup/run-now meanwhile: HTTP %d in %.2f s\n", run_now.status, run_now.seconds);
  if (run_now.status != 200) std::printf("  its answer: %s\n", run_now.body.c_str());
  return run_now.status == 200;
}
