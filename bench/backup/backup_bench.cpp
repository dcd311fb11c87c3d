// Backup benchmark. Prints, for a large seeded club on this machine:
//   - a backup run (RunBackup, as "Back up now" runs it) and a restore of that backup (as the backup
//     screen asks it), each in a process of its own: the operation's time and the process's peak memory;
//   - beside them, on the same database file, the time of sqlite3's .backup, openssl's AES-256-CTR and
//     base64 run one after another;
//   - the ratios against the aims: a backup within 3 times that reference, and peak memory under 4 times
//     the database's size;
//   - the check-in latency of the real server without a backup and while a run-now is in progress.
// It never fails on a time.
// Usage: backup_bench [--members N] [--checkins N] [--payments N]   (default 50000 500000 500000)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "checkins_during_backup.h"
#include "club_size_flags.h"
#include "machine_load.h"
#include "measured_process.h"
#include "program_steps.h"
#include "reference_pipeline.h"
#include "scratch_folder.h"

namespace {

constexpr const char* kUsage = "Usage: backup_bench [--members N] [--checkins N] [--payments N]\n";
constexpr const char* kPassphrase = "bench-backup-password";
constexpr double kBackupTimeAim = 3;    // times the reference
constexpr double kPeakMemoryAim = 4;    // times the database file
constexpr double kShortestQuietLoad = 2;  // seconds of check-ins without a backup, at the least

double Mib(double bytes) { return bytes / 1048576.0; }
double KibAsMib(long kib) { return static_cast<double>(kib) / 1024.0; }

bool ParseSize(int argc, char** argv, TClubSize& size) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc || ReadClubSizeFlag(argv[i], argv[i + 1], size) != TClubSizeFlag::kRead) return false;
  }
  return true;
}

// A step in a child of its own, its report decoded; throws when the child or the step failed.
TStepReport RunStep(const char* what, const std::function<std::string()>& step, TMeasuredRun& run) {
  run = RunInForkedChild(step);
  TStepReport report = DecodeStepReport(run.report);
  if (!run.ok || report.status != 200) {
    throw std::runtime_error(std::string(what) + " failed (HTTP " + std::to_string(report.status) +
                             "): " + report.detail);
  }
  return report;
}

void PrintMeasured(const char* label, double seconds, const TMeasuredRun& run) {
  std::printf("  %-44s %8.2f s   peak %8.1f MiB   (process lived %.2f s)\n", label, seconds,
              KibAsMib(run.peak_kib), run.seconds);
}

void PrintRatio(const char* label, double ratio, double aim) {
  if (aim > 0) {
    std::printf("  %-44s %8.2f   aim under %.0f: %s\n", label, ratio, aim, ratio < aim ? "met" : "missed");
  } else {
    std::printf("  %-44s %8.2f\n", label, ratio);
  }
}

int Run(const TClubSize& size) {
  std::printf("backup_bench on %u hardware threads\n", std::thread::hardware_concurrency());
  PrintLoadAverage("at start");
  TScratchFolder scratch;
  const TAppFolder folder = AppFolderIn(scratch.Path());

  TMeasuredRun run;
  const TStepReport seed = RunStep("seeding", [&] { return SeedAppFolder(folder, size); }, run);
  const double database_bytes = static_cast<double>(std::filesystem::file_size(folder.database));
  std::printf("seeded %d members, %d check-ins, %d payments in %.1f s: database file %.1f MiB\n\n", size.members,
              size.checkins, size.payments, seed.seconds, Mib(database_bytes));

  const double inherited_mib = KibAsMib(ParentPeakKib());
  std::printf("Peak memory: the high-water mark of the resident set of a child process that does only that\n"
              "step (ru_maxrss from wait4). It includes what the child inherits from the benchmark, at most\n"
              "%.1f MiB here; a tool shown at exactly that stayed below it. The program steps open the club\n"
              "store and the program's objects first, as the program has them open; times are of the\n"
              "operation alone.\n",
              inherited_mib);
  const TStepReport idle = RunStep("opening the program", [&] { return OpenProgramIdle(folder); }, run);
  PrintMeasured("program opened, nothing asked", idle.seconds, run);

  const TReferenceRun reference = RunReferencePipeline(folder.database, scratch.Path() + "/reference");
  for (const TReferenceStep& step : reference.steps) {
    PrintMeasured(("reference: " + step.name).c_str(), step.run.seconds, step.run);
  }
  if (!reference.ok) throw std::runtime_error("the reference failed: " + reference.steps.back().run.report);
  std::printf("  %-44s %8.2f s   Base64 output %.1f MiB\n", "reference: total", reference.total_seconds,
              Mib(static_cast<double>(std::filesystem::file_size(reference.output_path))));

  TMeasuredRun backup_run;
  const TStepReport backup =
      RunStep("the backup run", [&] { return RunBackupStep(folder, kPassphrase); }, backup_run);
  PrintMeasured("backup run (RunBackup)", backup.seconds, backup_run);
  std::printf("  %-44s %8.1f MiB\n", "  backup file",
              Mib(static_cast<double>(std::filesystem::file_size(backup.detail))));

  TMeasuredRun restore_run;
  const TStepReport restore = RunStep(
      "the restore", [&] { return RunRestoreStep(folder, backup.detail, kPassphrase); }, restore_run);
  PrintMeasured("restore of it (RestoreBackupHere)", restore.seconds, restore_run);
  std::printf("  %-44s %s\n", "  restored", restore.detail.c_str());

  std::printf("\nRatios:\n");
  PrintRatio("backup time / reference time", backup.seconds / reference.total_seconds, kBackupTimeAim);
  PrintRatio("restore time / reference time", restore.seconds / reference.total_seconds, 0);
  PrintRatio("backup peak memory / database size", KibAsMib(backup_run.peak_kib) / Mib(database_bytes),
             kPeakMemoryAim);
  PrintRatio("restore peak memory / database size", KibAsMib(restore_run.peak_kib) / Mib(database_bytes),
             kPeakMemoryAim);

  std::printf("\nCheck-ins while a backup runs (the real server on 127.0.0.1):\n");
  const bool answered =
      PrintCheckinsDuringBackup(folder, size.members, kPassphrase, std::max(kShortestQuietLoad, backup.seconds));
  PrintLoadAverage("at end");
  return answered ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TClubSize size{50000, 500000, 500000};
  if (!ParseSize(argc, argv, size)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  try {
    return Run(size);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "backup_bench: %s\n", failure.what());
    return 1;
  }
}
