/*
 * Builds the attributes and file actions that Spawn hands to posix_spawnp. Callers may add flags
 * and actions between construction and Spawn, as both members are public.
 */
#include "platform/spawn_options.h"

#include <signal.h>
#include <unistd.h>

TSpawnOptions::TSpawnOptions() {
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  // An ignored signal stays ignored across exec, so SIGPIPE has to be reset by name.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, flags_);
}

TSpawnOptions::~TSpawnOptions() {
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

void TSpawnOptions::AddFlags(short flags) {
  flags_ = static_cast<short>(flags_ | flags);
  // This call replaces the whole flag set, so the merged value is passed to keep the signal flags.
  posix_spawnattr_setflags(&attributes, flags_);
}

void TSpawnOptions::CloseInheritedDescriptors() { posix_spawn_file_actions_addclosefrom_np(&actions, 3); }

pid_t TSpawnOptions::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  // posix_spawnp finds the end of the list by this null.
  arguments.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ) != 0) return -1;
  return child;
}
