#include "host/program_fixture.h"

#include <httplib.h>
#include <signal.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "host/file_reading.h"
#include "host/local_server_probe.h"
#include "host/local_sockets.h"

namespace fs = std::filesystem;

// app_dir_ is built from temp_, which is declared first and so is ready. The folder itself is not
// created here; a test that puts files in it must create it.
ProgramTest::ProgramTest() : app_dir_(temp_.Path() / "app"), port_(FindFreePortPair()) {}

std::vector<std::string> ProgramTest::ServerArgs() const {
  return {"--app-dir", app_dir_.string(), "--port", std::to_string(port_), "--bind", "127.0.0.1"};
}

std::unique_ptr<TRunningProgram> ProgramTest::Start(const std::vector<std::string>& extra_args,
                                                    const std::vector<std::string>& environment) {
  TProgramLaunch launch{ServerArgs(), environment, fake_bin_.string(), ""};
  launch.args.insert(launch.args.end(), extra_args.begin(), extra_args.end());
  return Launch(launch);
}

std::unique_ptr<TRunningProgram> ProgramTest::StartWith(const std::vector<std::string>& args) {
  return Launch({args, {}, fake_bin_.string(), ""});
}

std::unique_ptr<TRunningProgram> ProgramTest::Launch(const TProgramLaunch& launch) {
  // Counting up first gives run1, run2 and so on, so two copies running side by side do not share
  // output files.
  const fs::path output = temp_.Path() / ("run" + std::to_string(++started_));
  fs::create_directories(output);
  return std::make_unique<TRunningProgram>(launch, output);
}

std::string ProgramTest::WaitForListening(TRunningProgram& program) {
  const auto line = program.WaitForLine(kListeningPrefix, kStartTimeout);
  if (!line) {
    // ADD_FAILURE does not end the test, so a caller that cannot go on without an address has to
    // check for the empty string.
    ADD_FAILURE() << "no listening line; stdout:\n" << program.Stdout() << "stderr:\n" << program.Stderr();
    return "";
  }
  return UrlIn(*line);
}

std::string ProgramTest::InstallStandIn(const std::string& name, const std::string& script) {
  fake_bin_ = temp_.Path() / "bin";
  fs::create_directories(fake_bin_);
  const fs::path file = fake_bin_ / name;
  // The temporary stream is closed at the end of the statement, so the script is complete before
  // it is made executable.
  std::ofstream(file) << "#!/bin/sh\n" << script;
  fs::permissions(file, fs::perms::owner_all);
  return fake_bin_.string();
}

std::string ProgramTest::InstallFakeXdgOpen() {
  const fs::path record = temp_.Path() / "xdg-open";
  // Records before it lingers, so the program is seen not to wait for it; the test ends it by its pid.
  std::ostringstream script;
  // exec keeps the shell's pid, so the recorded pid later ends the sleep. The arguments are
  // written last and renamed into place, so once that file exists, all three records are complete.
  // It holds the argument count, then one argument per line.
  script << "echo $$ > '" << record.string() << ".pid'\n"
         << "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > '" << record.string() << ".fds'\n"
         << "printf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".args.tmp'\n"
         << "mv '" << record.string() << ".args.tmp' '" << record.string() << ".args'\n"
         << "exec sleep 60\n";
  return InstallStandIn("xdg-open", script.str());
}

bool ProgramTest::XdgOpenWasCalled() const { return fs::exists(temp_.Path() / "xdg-open.args"); }

std::string ProgramTest::XdgOpenArguments() const {
  const fs::path args = temp_.Path() / "xdg-open.args";
  // Waits up to 200 * 50 ms = 10 seconds for the record.
  for (int waited = 0; waited < 200 && !fs::exists(args); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string pid = ReadWholeFile(temp_.Path() / "xdg-open.pid");
  // std::stoi throws on empty text, so without a recorded pid nothing is killed.
  if (!pid.empty()) kill(std::stoi(pid), SIGKILL);
  return ReadWholeFile(args);
}

std::string ProgramTest::XdgOpenDescriptors() const { return ReadWholeFile(temp_.Path() / "xdg-open.fds"); }

// A failed ASSERT here leaves only this function, not the calling test. With the log gone or
// empty, the settings row must come from the main database file.
void ProgramTest::ExpectCheckpointedDatabase() const {
  std::error_code error;
  if (fs::exists(WalPath(), error)) {
    EXPECT_EQ(fs::file_size(WalPath(), error), 0u) << "write-ahead log left behind";
  }
  ASSERT_TRUE(fs::exists(DatabasePath(), error));
  SQLite::Database db(DatabasePath().string(), SQLite::OPEN_READONLY);
  SQLite::Statement settings(db, "SELECT club_name FROM settings WHERE id = 1");
  ASSERT_TRUE(settings.executeStep());
  EXPECT_FALSE(settings.getColumn(0).getString().empty());
}

std::uintmax_t ProgramTest::WalSize() const {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(WalPath(), missing);
  // On an error file_size returns the largest value of its type, not 0, so the error code decides.
  return missing ? 0 : size;
}

THttpAnswer HttpGet(const std::string& url, const std::string& path) {
  // Only the port is taken from url. An empty url gives port 0, where no connection succeeds, so
  // the answer has status 0.
  httplib::Client client("127.0.0.1", PortFromUrl(url, 0));
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  const auto result = client.Get(("/" + path).c_str());
  if (!result) return {};
  return {result->status, result->body};
}

THttpAnswer HttpPost(const std::string& url, const std::string& path, const std::string& json) {
  httplib::Client client("127.0.0.1", PortFromUrl(url, 0));
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  const auto result = client.Post(("/" + path).c_str(), json, "application/json");
  if (!result) return {};
  return {result->status, result->body};
}
