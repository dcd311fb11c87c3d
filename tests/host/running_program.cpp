/*
 * Builds a child's argument list and environment, spawns it with its two output streams sent to
 * files, and then watches it by polling. Waiting for a line rereads the stdout file, while waiting
 * for the exit asks waitpid without blocking. The flag reaped_ records that waitpid has collected
 * the child, which decides whether the destructor still has to kill and collect it.
 */
#include "host/running_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/file_reading.h"

namespace {

// Only the part before "=" is compared, ignoring case: "Display=:0" matches DISPLAY, but
// "DISPLAY_X=1" does not, since the character after the name must be "=".
bool NameIs(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry[name.size()] == '=' &&
         strncasecmp(entry.c_str(), name.c_str(), name.size()) == 0;
}

std::vector<std::string> ChildEnvironment(const TProgramLaunch& launch) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (NameIs(text, "DISPLAY") || NameIs(text, "WAYLAND_DISPLAY") || NameIs(text, "ZEVARO_HEADLESS")) continue;
    // substr(5) drops "PATH=", so the prefix /tmp/bin turns PATH=/usr/bin into
    // PATH=/tmp/bin:/usr/bin.
    if (!launch.path_prefix.empty() && text.rfind("PATH=", 0) == 0) {
      entries.push_back("PATH=" + launch.path_prefix + ":" + text.substr(5));
      continue;
    }
    entries.push_back(text);
  }
  for (const auto& added : launch.environment) {
    const std::string name = added.substr(0, added.find('='));
    // Erasing before appending makes the last entry for a name win, and lets a PATH given by the
    // test replace the prefixed one.
    std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
    entries.push_back(added);
  }
  return entries;
}

// The pointers lead into the strings' own buffers, so texts must outlive them and stay unchanged.
// The null at the end is how the spawn call finds the end of the list.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}


}  // namespace

TRunningProgram::TRunningProgram(const TProgramLaunch& launch, const std::filesystem::path& output_dir)
    : stdout_path_(output_dir / "program.stdout"), stderr_path_(output_dir / "program.stderr") {
  std::vector<std::string> argv{launch.executable.empty() ? std::string(ZEVARO_FIT_EXECUTABLE) : launch.executable};
  argv.insert(argv.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> environment = ChildEnvironment(launch);
  auto argv_pointers = PointersTo(argv);
  auto environment_pointers = PointersTo(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int failed =
      posix_spawnp(&pid_, argv[0].c_str(), &actions, nullptr, argv_pointers.data(), environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // A throwing constructor runs no destructor, so no signal is sent with an unset pid_.
  if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
}

TRunningProgram::~TRunningProgram() {
  // Once collected, the process number may belong to another process, which must not be killed.
  if (reaped_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<std::string> TRunningProgram::WaitForLine(const std::string& prefix,
                                                        std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::istringstream lines(Stdout());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(prefix, 0) == 0) return line;
    }
    // Checked after the search, so even a zero timeout reads the output once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TRunningProgram::Signal(int signal_number) { kill(pid_, signal_number); }

std::optional<int> TRunningProgram::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    const pid_t done = waitpid(pid_, &wait_status_, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The status is kept, so later calls skip the loop and give the same answer.
  if (!WIFEXITED(wait_status_)) return std::nullopt;
  return WEXITSTATUS(wait_status_);
}

std::string TRunningProgram::Stdout() const { return ReadWholeFile(stdout_path_); }
std::string TRunningProgram::Stderr() const { return ReadWholeFile(stderr_path_); }

std::string UrlIn(const std::string& line) {
  const auto start = line.find("http://");
  return start == std::string::npos ? std::string() : line.substr(start);
}
