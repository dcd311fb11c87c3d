// Load benchmark of the club server. Prints, for a large seeded club on this machine:
//   - two reference limits: bare SQLite insert-and-commit with the store's settings, and the server
//     answering an unknown path (the 404 envelope, no database work);
//   - POST /api/checkin by exact code with 4 concurrent clients, alone and while 200 idle and 50 dribbling
//     connections (a byte a second) are held open;
//   - GET /api/state: the time to build the document in the server, and the HTTP round trip with gzip;
//   - the sizes of the database file and its write-ahead log: the log's largest size during the check-in
//     load and right after it, at the end of each club's run, and once the store has cut the log back after
//     the desk went quiet.
// Usage: api_bench [members checkins payments]   (default 50000 500000 500000)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "api/gym_fit_api_thread.h"
#include "api/state_document.h"
#include "checkin_load.h"
#include "club_seed.h"
#include "held_connections.h"
#include "load_runner.h"
#include "machine_load.h"
#include "scratch_folder.h"
#include "store/gym_fit_db.h"

namespace {

constexpr int kClients = 4;
constexpr int kFirstPort = 19127;
constexpr int kStateRuns = 7;
// The store cuts the log back a few seconds after the last write; this is how long the bench waits for it.
constexpr std::chrono::seconds kQuietWait{60};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Rows inserted and committed one at a time on a connection opened by the store (so with its PRAGMAs).
void PrintSqliteCommitRate(const TScratchFolder& scratch) {
  TGymFitDB db(scratch.Database("commit_probe.sqlite3"));
  db.OpenQuery("CREATE TABLE commit_probe (id INTEGER PRIMARY KEY, member_no TEXT, checkin_time TEXT);").exec();
  SQLite::Statement insert = db.OpenQuery("INSERT INTO commit_probe (member_no, checkin_time) VALUES (:no, :at);");
  constexpr int kRows = 5000;
  const auto start = Clock::now();
  for (int i = 0; i < kRows; ++i) {
    insert.reset();
    insert.bind(":no", "GF-" + std::to_string(1000 + i));
    insert.bind(":at", TGymFitDB::NowStr());
    insert.exec();
  }
  const double ms = MillisecondsSince(start);
  std::printf("%-44s %7d commits  %8.0f commits/s  %6.3f ms each\n", "reference: SQLite insert+commit", kRows,
              kRows * 1000.0 / ms, ms / kRows);
}

struct TRunningClub {
  std::string path;
  std::unique_ptr<TGymFitDB> db;
  std::unique_ptr<TGymFitApiThread> server;
  int port = 0;
};

TRunningClub OpenClub(const TScratchFolder& scratch, const std::string& name, const TClubSize& size) {
  TRunningClub club;
  club.path = scratch.Database(name);
  club.db = std::make_unique<TGymFitDB>(club.path);
  const auto start = Clock::now();
  SeedClub(*club.db, size);
  std::printf("seeded %s: %d members, %d check-ins, %d payments in %.1f s\n", name.c_str(), size.members,
              size.checkins, size.payments, MillisecondsSince(start) / 1000);
  // A club's log is small between busy moments; the seed's is hundreds of megabytes, which the background
  // checkpointer would still be folding in while the figures are taken.
  // The background checkpointer may hold the checkpoint at that moment (the first column answers 1): retry.
  for (int attempt = 0; attempt < 100; ++attempt) {
    SQLite::Statement truncate = club.db->OpenQuery("PRAGMA wal_checkpoint(TRUNCATE);");
    if (truncate.executeStep() && truncate.getColumn(0).getInt() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  club.server = std::make_unique<TGymFitApiThread>(*club.db, kFirstPort, "127.0.0.1", scratch.Path());
  club.server->Start();
  if (!club.server->WaitUntilBound(std::chrono::seconds(5))) throw std::runtime_error("the server did not bind");
  club.port = club.server->Port();
  return club;
}

void PrintUnknownPathRate(int port) {
  const auto send = [](httplib::Client& client, int, int) {
    const auto reply = client.Get("/no/such/path");
    return reply && reply->status == 404;
  };
  RunLoad(port, kClients, 200, send);  // warm-up
  PrintLoad("reference: GET unknown path (404), 4 clients", RunLoad(port, kClients, 2500, send));
}

void PrintCheckinLoad(int port, int members, const std::string& label) {
  const TSendOne send = CheckinByMemberNo(members);
  RunLoad(port, kClients, 200, send);  // warm-up
  PrintLoad(label, RunLoad(port, kClients, 2500, send));
}

void PrintStateFigures(TRunningClub& club, const std::string& label) {
  std::vector<double> build_ms;
  size_t json_bytes = 0;
  for (int run = 0; run < kStateRuns; ++run) {
    const auto start = Clock::now();
    json_bytes = BuildStateJson(*club.db).size();
    build_ms.push_back(MillisecondsSince(start));
  }
  std::sort(build_ms.begin(), build_ms.end());
  // The store's share of it: the status refresh and the dashboard figures, each a pass over whole tables.
  std::vector<double> store_ms;
  for (int run = 0; run < kStateRuns; ++run) {
    const auto start = Clock::now();
    club.db->RefreshMemberStatuses();
    TClubKpis kpis;
    club.db->GetKpis(kpis);
    store_ms.push_back(MillisecondsSince(start));
  }
  std::sort(store_ms.begin(), store_ms.end());

  httplib::Client client("127.0.0.1", club.port);
  client.set_decompress(false);
  client.set_read_timeout(std::chrono::seconds(30));
  std::vector<double> gzip_ms;
  std::vector<double> plain_ms;
  size_t gzip_bytes = 0;
  std::string encoding;
  for (int run = 0; run < kStateRuns; ++run) {
    auto start = Clock::now();
    const auto packed = client.Get("/api/state", {{"Accept-Encoding", "gzip, deflate, br"}});
    gzip_ms.push_back(MillisecondsSince(start));
    if (packed) {
      gzip_bytes = packed->body.size();
      encoding = packed->get_header_value("Content-Encoding");
    }
    start = Clock::now();
    client.Get("/api/state");
    plain_ms.push_back(MillisecondsSince(start));
  }
  std::sort(gzip_ms.begin(), gzip_ms.end());
  std::sort(plain_ms.begin(), plain_ms.end());
  std::printf("GET /api/state, %s:\n", label.c_str());
  std::printf("  server time (BuildStateJson)   median %7.1f ms  max %7.1f ms  (%zu bytes of JSON)\n",
              Percentile(build_ms, 0.5), build_ms.back(), json_bytes);
  std::printf("    of which the store's statuses and figures  median %7.1f ms\n", Percentile(store_ms, 0.5));
  std::printf("  HTTP round trip, gzip accepted median %7.1f ms  max %7.1f ms  (Content-Encoding: %s, %zu bytes)\n",
              Percentile(gzip_ms, 0.5), gzip_ms.back(), encoding.empty() ? "none" : encoding.c_str(), gzip_bytes);
  std::printf("  HTTP round trip, no encoding   median %7.1f ms  max %7.1f ms\n", Percentile(plain_ms, 0.5),
              plain_ms.back());
}

std::uintmax_t FileSize(const std::string& path) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(path, missing);
  return missing ? 0 : size;
}

void PrintFiles(const std::string& path, const char* when) {
  std::printf("  files %-28s database %8.1f MiB  write-ahead log %8.2f MiB\n", when, FileSize(path) / 1048576.0,
              FileSize(path + "-wal") / 1048576.0);
}

// Watches the log's size while a load runs and keeps the largest seen.
class TLogWatch {
 public:
  explicit TLogWatch(const std::string& db_path)
      : thread_([this, wal = db_path + "-wal"] {
          while (!stop_.load()) {
            largest_ = std::max(largest_.load(), FileSize(wal));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~TLogWatch() {
    stop_ = true;
    thread_.join();
  }
  std::uintmax_t Largest() const { return largest_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::uintmax_t> largest_{0};
  std::thread thread_;
};

// The log at the end of the run, and again once the store has cut it back after the quiet spell.
void PrintFileSizes(const TRunningClub& club) {
  PrintFiles(club.path, "at the end of the run");
  const auto start = Clock::now();
  while (FileSize(club.path + "-wal") > 0 && Clock::now() - start < kQuietWait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  char when[64];
  std::snprintf(when, sizeof when, "after %.1f s quiet", MillisecondsSince(start) / 1000);
  PrintFiles(club.path, when);
}

}  // namespace

int main(int argc, char** argv) {
  TClubSize large{50000, 500000, 500000};
  if (argc == 4) large = {std::stoi(argv[1]), std::stoi(argv[2]), std::stoi(argv[3])};
  const TClubSize state_club{20000, large.checkins, large.payments};
  std::printf("api_bench on %u hardware threads\n\n", std::thread::hardware_concurrency());

  PrintLoadAverage("at start");
  TScratchFolder scratch;
  PrintSqliteCommitRate(scratch);
  {
    TRunningClub club = OpenClub(scratch, "large_club.sqlite3", large);
    PrintUnknownPathRate(club.port);
    {
      TLogWatch watch(club.path);
      PrintCheckinLoad(club.port, large.members, "POST /api/checkin by exact code, 4 clients");
      std::printf("  write-ahead log during the check-ins: largest %.2f MiB\n", watch.Largest() / 1048576.0);
    }
    PrintFiles(club.path, "right after the check-ins");
    {
      THeldConnections held(club.port, 200, 50);
      PrintCheckinLoad(club.port, large.members, "  the same, 200 idle + 50 dribbling held");
    }
    PrintStateFigures(club, std::to_string(large.members) + " members");
    PrintFileSizes(club);
  }
  std::printf("\n");
  {
    TRunningClub club = OpenClub(scratch, "state_club.sqlite3", state_club);
    PrintStateFigures(club, std::to_string(state_club.members) + " members");
    PrintFileSizes(club);
  }
  PrintLoadAverage("at end");
  return 0;
}
