// The yardstick a backup is held against: the stock tools doing the same kind of work on the same
// database file, one after another, each started with an argument vector:
//   sqlite3 DB ".backup OUT"
//   openssl enc -aes-256-ctr -pbkdf2 -pass pass:x -in OUT -out OUT.enc
//   base64 OUT.enc > OUT.b64
#pragma once

#include <string>
#include <vector>

#include "measured_process.h"

struct TReferenceStep {
  std::string name;
  TMeasuredRun run;
};

struct TReferenceRun {
  std::vector<TReferenceStep> steps;
  double total_seconds = 0;
  std::string output_path;  // the Base64 text the last step wrote
  bool ok = false;
};

// Writes OUT, OUT.enc and OUT.b64 under folder; stops at the first tool that fails.
TReferenceRun RunReferencePipeline(const std::string& database, const std::string& folder);
