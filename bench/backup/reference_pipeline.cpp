/*
 * Runs three command-line tools one after another, each working on the file the step before it
 * wrote, and records every run. The total adds up the tools' own wall times and leaves out the
 * gaps between them. When a tool fails, its run stays as the last step recorded and ok stays
 * false.
 */
#include "reference_pipeline.h"

#include <filesystem>

TReferenceRun RunReferencePipeline(const std::string& database, const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string copy = (std::filesystem::path(folder) / "reference.sqlite3").string();
  const std::string sealed = copy + ".enc";
  TReferenceRun reference;
  reference.output_path = copy + ".b64";
  // Only base64 needs stdout_path, as it prints its result; the other two are told their output
  // file in their arguments.
  struct TTool {
    const char* name;
    std::vector<std::string> argv;
    std::string stdout_path;
  };
  // The shell's dot-command reads its own quoting, so a path with spaces stays one argument.
  const TTool tools[] = {
      {"sqlite3 .backup", {"sqlite3", database, ".backup '" + copy + "'"}, ""},
      {"openssl enc -aes-256-ctr -pbkdf2",
       {"openssl", "enc", "-aes-256-ctr", "-pbkdf2", "-pass", "pass:x", "-in", copy, "-out", sealed},
       ""},
      {"base64", {"base64", sealed}, reference.output_path},
  };
  for (const TTool& tool : tools) {
    reference.steps.push_back({tool.name, RunProgram(tool.argv, tool.stdout_path)});
    reference.total_seconds += reference.steps.back().run.seconds;
    if (!reference.steps.back().run.ok) return reference;
  }
  reference.ok = true;
  return reference;
}
