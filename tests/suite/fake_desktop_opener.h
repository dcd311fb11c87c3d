// A stand-in "xdg-open" that is the only program on PATH while the object lives, so no test opens a real
// browser. Each run records its arguments, one file each, in a folder of its own, and marks the folder done
// last, since the opener is started without being waited for.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/environment_override.h"
#include "support/temp_dir.h"

class TFakeDesktopOpener {
 public:
  TFakeDesktopOpener() {
    std::filesystem::create_directories(RunsFolder());
    std::filesystem::create_directories(Bin());
    const std::filesystem::path script = Bin() / "xdg-open";
    // Shell built-ins and absolute paths only: nothing else is on PATH.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "out='" << RunsFolder().string() << "/'$$\n"
                          << "/bin/mkdir \"$out\" || exit 9\n"
                          << "i=0\n"
                          << "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$out/$i\"; done\n"
                          << ": > \"$out/done\"\n";
    chmod(script.c_str(), 0700);
    environment_.Set("PATH", Bin().string());
  }
  TFakeDesktopOpener(const TFakeDesktopOpener&) = delete;
  TFakeDesktopOpener& operator=(const TFakeDesktopOpener&) = delete;

  // The arguments of every finished run, in no particular order.
  std::vector<std::vector<std::string>> Runs() const {
    std::vector<std::vector<std::string>> runs;
    for (const auto& folder : std::filesystem::directory_iterator(RunsFolder())) {
      if (!std::filesystem::exists(folder.path() / "done")) continue;
      std::vector<std::string> arguments;
      for (int i = 1; std::filesystem::exists(folder.path() / std::to_string(i)); ++i) {
        arguments.push_back(ReadFile(folder.path() / std::to_string(i)));
      }
      runs.push_back(std::move(arguments));
    }
    return runs;
  }
  // Waits (up to a generous limit, for a loaded machine) until that many runs have finished.
  std::vector<std::vector<std::string>> WaitForRuns(std::size_t count) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<std::vector<std::string>> runs = Runs();
    while (runs.size() < count && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      runs = Runs();
    }
    return runs;
  }

 private:
  std::filesystem::path Bin() const { return dir_.Path() / "bin"; }
  std::filesystem::path RunsFolder() const { return dir_.Path() / "runs"; }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TTempDir dir_;
  TEnvironmentOverride environment_;
};
