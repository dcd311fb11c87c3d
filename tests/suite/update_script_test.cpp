// The written update script run for real in a temporary folder, against stand-in executables: a folder name
// with a blank and a quote shows that every path reaches sh as one word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "suite/services/updates/update_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A process id no process can have: ids stay below the kernel's maximum.
long UnusedProcessId() {
  long maximum = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> maximum;
  return maximum > 0 ? maximum : 4194304;
}

// Polls for a file the detached new version writes; the wait is only a bound, not a measured time.
bool AppearsWithin(const fs::path& path, std::chrono::seconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(path) && !ReadAll(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ShellQuotedTest, SingleQuotesEveryCharacterAndSplicesQuotes) {
  EXPECT_EQ(ShellQuoted("plain"), "'plain'");
  EXPECT_EQ(ShellQuoted(""), "''");
  EXPECT_EQ(ShellQuoted("it's $HOME `x` \"y\""), "'it'\\''s $HOME `x` \"y\"'");
}

TEST(UpdateScriptTest, SwapsTheExecutableKeepsTheOldOneStartsTheNewOneAndDeletesItself) {
  TTempDir temp;
  const fs::path folder = temp.Path() / "club's program folder";
  fs::create_directories(folder / "updates");
  const fs::path started = folder / "started.txt";

  TUpdateScriptPlan plan;
  plan.program_pid = UnusedProcessId();
  plan.executable = folder / "zevaro fit";
  plan.new_file = folder / "updates" / "zevaro-gym-fit_1.3.0_linux-x64.bin";
  plan.script = folder / "updates" / "apply_update.sh";
  plan.arguments = {"--headless", "--app-dir", folder.string(), "a 'quoted' $word"};

  const std::string old_program = "#!/bin/sh\necho old\n";
  std::ofstream(plan.executable, std::ios::binary) << old_program;
  chmod(plan.executable.c_str(), 0700);
  // The new version records the arguments it was started with, one per line.
  const std::string new_program =
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + ShellQuoted(started.string()) + "\n";
  std::ofstream(plan.new_file, std::ios::binary) << new_program;
  chmod(plan.new_file.c_str(), 0600);  // as downloaded: not runnable yet
  const std::string script = UpdateScriptText(plan);
  EXPECT_EQ(script.find('\r'), std::string::npos) << "LF line ends only";
  std::ofstream(plan.script, std::ios::binary) << script;

  const TChildProcessResult run = RunChildProcess({"sh", plan.script.string()}, 30000);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, 0) << run.output;

  EXPECT_EQ(ReadAll(plan.executable.string() + ".bak"), old_program);
  EXPECT_EQ(ReadAll(plan.executable), new_program);
  struct stat info {};
  ASSERT_EQ(stat(plan.executable.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IXUSR, 0u) << "the new executable can run";
  EXPECT_FALSE(fs::exists(plan.new_file));
  EXPECT_FALSE(fs::exists(plan.script)) << "the script deletes itself";
  ASSERT_TRUE(AppearsWithin(started, std::chrono::seconds(20))) << "the new version was not started";
  EXPECT_EQ(ReadAll(started), "--headless\n--app-dir\n" + folder.string() + "\na 'quoted' $word\n");
}

TEST(UpdateScriptTest, AMissingDownloadPutsTheOldExecutableBack) {
  TTempDir temp;
  TUpdateScriptPlan plan;
  plan.program_pid = UnusedProcessId();
  plan.executable = temp.Path() / "zevaro-fit";
  plan.new_file = temp.Path() / "gone.bin";
  plan.script = temp.Path() / "apply_update.sh";
  std::ofstream(plan.executable) << "#!/bin/sh\n";
  std::ofstream(plan.script, std::ios::binary) << UpdateScriptText(plan);

  const TChildProcessResult run = RunChildProcess({"sh", plan.script.string()}, 30000);
  ASSERT_TRUE(run.started);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_EQ(ReadAll(plan.executable), "#!/bin/sh\n");
  EXPECT_FALSE(fs::exists(plan.executable.string() + ".bak"));
  EXPECT_FALSE(fs::exists(plan.script));
}

}  // namespace
