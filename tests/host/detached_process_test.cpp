// The helper-program launcher: what the started program inherits from ours, and what it does not.
#include "platform/detached_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/file_reading.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Blocks SIGTERM and ignores SIGPIPE in this thread, as the program does, for one test.
class ProgramSignalState {
 public:
  ProgramSignalState() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &saved_mask_);
    saved_pipe_ = signal(SIGPIPE, SIG_IGN);
  }
  ~ProgramSignalState() {
    signal(SIGPIPE, saved_pipe_);
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
  }

 private:
  sigset_t saved_mask_;
  sighandler_t saved_pipe_;
};

// Waits for the child to have written something: a shell redirection or cp creates the file before it
// writes, so an existing file may still be empty for a moment.
std::string WaitForFile(const fs::path& path) {
  for (int waited = 0; waited < 200; ++waited) {
    std::error_code missing;
    const auto size = fs::file_size(path, missing);
    if (!missing && size > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ReadWholeFile(path);
}

TEST(StartDetachedProcess, ChildGetsNoDescriptorsOrSignalStateOfOurs) {
  TTempDir temp;
  const fs::path marker = temp.Path() / "held-open";
  const fs::path descriptors = temp.Path() / "descriptors";
  const fs::path status = temp.Path() / "status";
  // Opened without close-on-exec, like the sockets of the HTTP library.
  const int held = open(marker.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  {
    ProgramSignalState program_state;
    const std::string list_descriptors = "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > '" +
                                         descriptors.string() + ".tmp'; mv '" + descriptors.string() + ".tmp' '" +
                                         descriptors.string() + "'";
    ASSERT_TRUE(StartDetachedProcess({"sh", "-c", list_descriptors}));
    // cp reads its own status; a shell would clear its signal mask first and hide what it inherited.
    ASSERT_TRUE(StartDetachedProcess({"cp", "/proc/self/status", status.string()}));
  }
  const std::string open_files = WaitForFile(descriptors);
  close(held);
  ASSERT_FALSE(open_files.empty());
  EXPECT_EQ(open_files.find(marker.string()), std::string::npos) << open_files;

  const std::string signals = WaitForFile(status);
  EXPECT_NE(signals.find("SigBlk:\t0000000000000000"), std::string::npos) << signals;
  const auto ignored = signals.find("SigIgn:\t");
  ASSERT_NE(ignored, std::string::npos) << signals;
  const unsigned long long ignored_mask = std::stoull(signals.substr(ignored + 8, 16), nullptr, 16);
  EXPECT_EQ(ignored_mask & (1ull << (SIGPIPE - 1)), 0u) << signals;
}

TEST(StartDetachedProcess, PassesArgumentsUnchangedWithoutAShell) {
  TTempDir temp;
  const fs::path report = temp.Path() / "args";
  // Characters a shell would act on arrive as plain text.
  const std::string tricky = "http://127.0.0.1:19027/?a=1&b=$(touch " + (temp.Path() / "pwned").string() + ");x";
  ASSERT_TRUE(StartDetachedProcess({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, report.string()}));
  EXPECT_EQ(WaitForFile(report), tricky);
  EXPECT_FALSE(fs::exists(temp.Path() / "pwned"));
}

TEST(StartDetachedProcess, MissingProgramIsFalse) {
  EXPECT_FALSE(StartDetachedProcess({"zevaro-no-such-program-anywhere"}));
  EXPECT_FALSE(StartDetachedProcess({}));
}

}  // namespace
