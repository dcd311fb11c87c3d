// Fixture for tests of the real zevaro-fit executable: a temporary runtime folder, a pair of free ports,
// and helpers to start the program, reach its server and check how it left the database.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/running_program.h"
#include "support/temp_dir.h"

class ProgramTest : public testing::Test {
 protected:
  static constexpr std::chrono::milliseconds kStartTimeout{20000};
  static constexpr const char* kListeningPrefix = "[ZevaroCode] Local engine listening at ";

  ProgramTest();

  // Starts zevaro-fit with the runtime folder, the first port and bind 127.0.0.1, then extra_args.
  std::unique_ptr<TRunningProgram> Start(const std::vector<std::string>& extra_args,
                                         const std::vector<std::string>& environment = {});
  // Starts it with exactly these arguments.
  std::unique_ptr<TRunningProgram> StartWith(const std::vector<std::string>& args);
  // Waits for the listening line and returns the address in it (empty and a test failure when none came).
  std::string WaitForListening(TRunningProgram& program);

  std::vector<std::string> ServerArgs() const;
  // A shell script named name in a folder put in front of the program's PATH; returns that folder.
  std::string InstallStandIn(const std::string& name, const std::string& script);
  // A stand-in xdg-open on PATH that records its arguments and its open descriptors, then lingers.
  std::string InstallFakeXdgOpen();
  bool XdgOpenWasCalled() const;
  std::string XdgOpenArguments() const;
  std::string XdgOpenDescriptors() const;

  std::filesystem::path DatabasePath() const { return app_dir_ / "data" / "gym_fit.sqlite3"; }
  std::filesystem::path WalPath() const { return app_dir_ / "data" / "gym_fit.sqlite3-wal"; }
  // The size of the write-ahead log file, 0 when there is none.
  std::uintmax_t WalSize() const;
  // Fails the test unless the write-ahead log is gone or empty and the club settings read back.
  void ExpectCheckpointedDatabase() const;

  // Starts a program as launch says, its output kept in a fresh folder of the test.
  std::unique_ptr<TRunningProgram> Launch(const TProgramLaunch& launch);

  TTempDir temp_;
  std::filesystem::path app_dir_;
  std::uint16_t port_;

 private:
  int started_ = 0;
  std::filesystem::path fake_bin_;
};

// Status and body of a GET to url + path (url ends in "/", path starts without one); status 0 when no
// answer came.
struct THttpAnswer {
  int status = 0;
  std::string body;
};
THttpAnswer HttpGet(const std::string& url, const std::string& path);
// The same for a POST of a JSON body.
THttpAnswer HttpPost(const std::string& url, const std::string& path, const std::string& json);
