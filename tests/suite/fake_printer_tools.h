// Stand-in "lp" and "lpstat" that, with "env", are the only programs on PATH while the object lives, so that
// no test ever reaches a real printer (nor finds the real CUPS tools once a stand-in is taken away). Each run
// records its arguments, one file each, in a folder of its own; lp also keeps a copy of the file it was
// given, since the program removes its spool file once lp has returned.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/environment_override.h"
#include "support/temp_dir.h"

struct TFakePrinterRun {
  std::string program;  // "lp" or "lpstat"
  std::vector<std::string> arguments;
  std::optional<std::string> spooled;  // lp: the bytes of its last argument's file
  std::string lc_all;                  // the LC_ALL the run saw
};

class TFakePrinterTools {
 public:
  TFakePrinterTools() {
    std::filesystem::create_directories(RunsFolder());
    std::filesystem::create_directories(Bin());
    // lpstat is started through env, to run it in the C locale.
    for (const char* env : {"/usr/bin/env", "/bin/env"}) {
      if (std::filesystem::exists(env)) {
        std::filesystem::create_symlink(env, Bin() / "env");
        break;
      }
    }
    SetLp(0, "request id is Front_Desk-1 (1 file(s))");
    SetLpstat(0, "");
    environment_.Set("PATH", Bin().string());
  }
  TFakePrinterTools(const TFakePrinterTools&) = delete;
  TFakePrinterTools& operator=(const TFakePrinterTools&) = delete;

  // From now on lp prints the message and exits with the code.
  void SetLp(int exit_code, const std::string& message) { Install("lp", exit_code, message); }
  // From now on lpstat prints the text as it stands and exits with the code.
  void SetLpstat(int exit_code, const std::string& output) { Install("lpstat", exit_code, output); }
  // The program cannot be found at all.
  void Remove(const std::string& program) { std::filesystem::remove(Bin() / program); }

  // Every run so far, in no particular order.
  std::vector<TFakePrinterRun> Runs(const std::string& program) const {
    std::vector<TFakePrinterRun> runs;
    for (const auto& folder : std::filesystem::directory_iterator(RunsFolder())) {
      if (ReadFile(folder.path() / "program") != program) continue;
      TFakePrinterRun run;
      run.program = program;
      for (int i = 1; std::filesystem::exists(folder.path() / std::to_string(i)); ++i) {
        run.arguments.push_back(ReadFile(folder.path() / std::to_string(i)));
      }
      if (std::filesystem::exists(folder.path() / "spooled")) run.spooled = ReadFile(folder.path() / "spooled");
      run.lc_all = ReadFile(folder.path() / "lc_all");
      runs.push_back(std::move(run));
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

  void Install(const std::string& program, int exit_code, const std::string& output) {
    const std::filesystem::path script = Bin() / program;
    const std::filesystem::path printed = dir_.Path() / (program + ".output");
    std::ofstream(printed, std::ios::binary) << output;
    // Shell built-ins and absolute paths only: nothing else is on PATH.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "out='" << RunsFolder().string() << "/'$$\n"
                          << "/bin/mkdir \"$out\" || exit 9\n"
                          << "printf '%s' '" << program << "' > \"$out/program\"\n"
                          << "printf '%s' \"$LC_ALL\" > \"$out/lc_all\"\n"
                          << "i=0\n"
                          << "last=\n"
                          << "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$out/$i\"; last=$a; done\n"
                          << (program == "lp" ? "[ -f \"$last\" ] && /bin/cp \"$last\" \"$out/spooled\"\n" : "")
                          << "/bin/cat '" << printed.string() << "'\n"
                          << "exit " << exit_code << "\n";
    chmod(script.c_str(), 0700);
  }

  TTempDir dir_;
  TEnvironmentOverride environment_;
};
