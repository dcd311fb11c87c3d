// The steps the backup benchmark runs inside the program's own objects, each meant for a child process of
// its own (measured_process.h): the club store opened on the app folder's database and the server object
// built on it but never started, so the suite manager and its backup wiring are exactly the program's.
#pragma once

#include <string>

#include "club_seed.h"

// Where the benchmark's program lives: APP/data/gym_fit.sqlite3, as the program lays it out.
struct TAppFolder {
  std::string app_dir;
  std::string database;
};
TAppFolder AppFolderIn(const std::string& scratch_folder);

// What a step sends back to the benchmark through its report text: how long the step's own work took
// (opening the store is not counted) and its outcome.
struct TStepReport {
  double seconds = 0;
  int status = 0;      // the HTTP status the operation answers with
  std::string detail;  // on 200 what the step describes, otherwise the error message
};
std::string EncodeStepReport(const TStepReport& report);
TStepReport DecodeStepReport(const std::string& text);

// Each returns its encoded report.
std::string SeedAppFolder(const TAppFolder& folder, const TClubSize& size);
// The program opened and closed with nothing asked of it: the memory every step below starts from.
std::string OpenProgramIdle(const TAppFolder& folder);
// RunBackup as "Back up now" does it; detail is the backup file's path.
std::string RunBackupStep(const TAppFolder& folder, const std::string& passphrase);
// RestoreBackupHere of that saved file, as the backup screen asks it; detail counts the members after.
std::string RunRestoreStep(const TAppFolder& folder, const std::string& backup_path, const std::string& passphrase);
