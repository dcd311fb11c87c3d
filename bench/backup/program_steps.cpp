/*
 * Runs single benchmark operations on a freshly opened store and turns each outcome into one line
 * of text that can travel through a child's report pipe. Except for seeding, which needs only the
 * store, the steps also build the server object, since the suite manager is reached through it.
 * Encoding and decoding are a pair, so a change to the text format has to be made in both. Backup
 * and restore start their clock only when both objects stand.
 */
#include "program_steps.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "api/gym_fit_api_thread.h"
#include "store/gym_fit_db.h"
#include "suite/backup/backup_restore_here.h"
#include "suite/backup/backup_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// The server is never started, so no port is bound; the number only names the program's own address.
constexpr int kUnboundPort = 19027;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Picks the named member from a 200 reply and the error from any other. When that entry is absent
// or not a string the whole body is dumped, so the outcome still shows.
std::string Described(const TBackupReply& reply, const char* member) {
  const auto value = reply.body.find(reply.status == 200 ? member : "error");
  return value != reply.body.end() && value->is_string() ? value->get<std::string>() : reply.body.dump();
}

long long CountMembers(TGymFitDB& db) {
  SQLite::Statement count = db.OpenQuery("SELECT COUNT(*) FROM members;");
  return count.executeStep() ? count.getColumn(0).getInt64() : 0;
}

}  // namespace

// The folder keeps a trailing slash and the database path does not: a scratch folder /tmp/x gives
// /tmp/x/app/ and /tmp/x/app/data/gym_fit.sqlite3.
TAppFolder AppFolderIn(const std::string& scratch_folder) {
  const std::filesystem::path app = std::filesystem::path(scratch_folder) / "app";
  return {app.string() + "/", (app / "data" / "gym_fit.sqlite3").string()};
}

// The free text goes last because it may hold spaces: 1.5 seconds, status 200 and detail ok become
// "1.500000 200 ok".
std::string EncodeStepReport(const TStepReport& report) {
  char head[64];
  std::snprintf(head, sizeof head, "%.6f %d ", report.seconds, report.status);
  return head + report.detail;
}

TStepReport DecodeStepReport(const std::string& text) {
  TStepReport report;
  int consumed = 0;
  // %n stores how many characters were read and does not add to the return value, so 2 is full
  // success. For "1.500000 200 ok" consumed is 13, and the detail starts there.
  if (std::sscanf(text.c_str(), "%lf %d %n", &report.seconds, &report.status, &consumed) < 2) {
    report.detail = text;  // a child that failed reports only why
    return report;
  }
  report.detail = text.substr(static_cast<std::size_t>(consumed));
  return report;
}

std::string SeedAppFolder(const TAppFolder& folder, const TClubSize& size) {
  const auto start = Clock::now();
  {
    TGymFitDB db(folder.database);
    SeedClub(db, size);
  }  // closing folds the write-ahead log into the file, so the file alone is the club
  // The clock is read after the block, so the time covers opening, seeding and closing the store.
  return EncodeStepReport({SecondsSince(start), 200, ""});
}

std::string OpenProgramIdle(const TAppFolder& folder) {
  const auto start = Clock::now();
  TGymFitDB db(folder.database);
  // Nothing calls this object, but it must be built: the memory it takes is part of the baseline.
  TGymFitApiThread program(db, kUnboundPort, "127.0.0.1", folder.app_dir);
  return EncodeStepReport({SecondsSince(start), 200, ""});
}

std::string RunBackupStep(const TAppFolder& folder, const std::string& passphrase) {
  TGymFitDB db(folder.database);
  TGymFitApiThread program(db, kUnboundPort, "127.0.0.1", folder.app_dir);
  TBackupRunRequest request;
  request.passphrase = passphrase;
  const auto start = Clock::now();
  const TBackupReply reply = RunBackup(program.Manager(), request);
  return EncodeStepReport({SecondsSince(start), reply.status, Described(reply, "localPath")});
}

std::string RunRestoreStep(const TAppFolder& folder, const std::string& backup_path, const std::string& passphrase) {
  TGymFitDB db(folder.database);
  TGymFitApiThread program(db, kUnboundPort, "127.0.0.1", folder.app_dir);
  const TJson request = {{"passphrase", passphrase}, {"filePath", backup_path}};
  const auto start = Clock::now();
  const TBackupReply reply = RestoreBackupHere(program.Manager(), request);
  // Taken before the members are counted, so that query stays out of the restore's time.
  const double seconds = SecondsSince(start);
  if (reply.status != 200) return EncodeStepReport({seconds, reply.status, Described(reply, "message")});
  return EncodeStepReport({seconds, 200, std::to_string(CountMembers(db)) + " members after the restore"});
}
