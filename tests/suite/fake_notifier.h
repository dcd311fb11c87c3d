// A stand-in "notify-send" that is the only program on PATH while the object lives, so that no test ever
// shows a real desktop notification (nor finds the real program once the stand-in is taken away). Each run
// records its arguments, one file each, in a folder of its own.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

class TFakeNotifier {
 public:
  TFakeNotifier() {
    const char* old_path = getenv("PATH");
    if (old_path != nullptr) old_path_ = old_path;
    std::filesystem::create_directories(Runs());
    Install(0);
    setenv("PATH", Bin().c_str(), 1);
  }
  ~TFakeNotifier() {
    if (old_path_) {
      setenv("PATH", old_path_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }
  TFakeNotifier(const TFakeNotifier&) = delete;
  TFakeNotifier& operator=(const TFakeNotifier&) = delete;

  // The stand-in exits with this code from now on.
  void Install(int exit_code) {
    std::filesystem::create_directories(Bin());
    const std::filesystem::path script = Bin() / "notify-send";
    // Shell built-ins and absolute paths only: nothing else is on PATH.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "out='" << Runs().string() << "/'$$\n"
                          << "/bin/mkdir \"$out\" || exit 9\n"
                          << "i=0\n"
                          << "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$out/$i\"; done\n"
                          << "exit " << exit_code << "\n";
    chmod(script.c_str(), 0700);
  }
  // notify-send cannot be found at all.
  void Remove() { std::filesystem::remove(Bin() / "notify-send"); }

  // The arguments of each run, in no particular order of runs.
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const auto& run : std::filesystem::directory_iterator(Runs())) {
      std::vector<std::string> arguments;
      for (int i = 1; std::filesystem::exists(run.path() / std::to_string(i)); ++i) {
        std::ifstream in(run.path() / std::to_string(i), std::ios::binary);
        arguments.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      calls.push_back(std::move(arguments));
    }
    return calls;
  }

 private:
  std::filesystem::path Bin() const { return dir_.Path() / "bin"; }
  std::filesystem::path Runs() const { return dir_.Path() / "runs"; }

  TTempDir dir_;
  std::optional<std::string> old_path_;
};
