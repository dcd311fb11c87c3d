// The program's outermost sequence: read the command line, take the data folder, open the store, start the
// server, run the chosen launch mode and shut down in order.
#pragma once

#include <string>
#include <vector>

// args excludes the program path. Returns the process exit code: 0 after an orderly end, 1 when another
// running copy has the data folder, the store cannot be opened or no port can be bound, 2 for a command-line
// mistake. Call first thing in main,
// before any thread exists.
int RunZevaroFit(const std::vector<std::string>& args);
