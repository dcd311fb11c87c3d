// The small sh script that swaps the program's executable for a verified download once the program has
// exited, then starts the new version.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TZevaroManager;

struct TUpdateScriptPlan {
  long program_pid = 0;                 // waited for until it has exited
  std::filesystem::path executable;     // replaced; the old one is kept beside it as ".bak"
  std::filesystem::path new_file;       // the verified download
  std::vector<std::string> arguments;   // the new version is started with these
  std::filesystem::path script;         // the script itself, deleted at its end
};

// How long the script waits for the program to exit before it gives up and changes nothing: a program
// that is still running holds its data folder, so a second copy could not start anyway.
inline constexpr int kUpdateScriptWaitSeconds = 120;

// The text as one sh word in single quotes, each "'" written as '\''.
std::string ShellQuoted(std::string_view text);

// The script's text: POSIX sh, LF line ends, every path and argument quoted.
std::string UpdateScriptText(const TUpdateScriptPlan& plan);

// Writes the script for replacing the running executable with new_file (started again with this process's
// arguments) to the updates folder, replacing an older one, and makes it runnable by its owner. Returns its
// path; throws std::runtime_error when it cannot be written. The version is not written into the script:
// it comes from the vendor, and the script only needs the file it names.
std::string WriteUpdateScript(TZevaroManager& manager, const std::filesystem::path& new_file,
                              std::string_view version);
