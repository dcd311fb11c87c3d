// How helper programs are started: from an argument vector (never a shell command line), with default
// signal handling and, on request, none of this process's descriptors beyond the standard three.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

// posix_spawn's attributes and file actions, freed with the object. The constructor already resets the
// child's signal mask and its SIGINT, SIGTERM and SIGPIPE handling: this process blocks its shutdown
// signals and ignores SIGPIPE, and a child must inherit neither.
class TSpawnOptions {
 public:
  TSpawnOptions();
  ~TSpawnOptions();
  TSpawnOptions(const TSpawnOptions&) = delete;
  TSpawnOptions& operator=(const TSpawnOptions&) = delete;

  // Adds attribute flags (POSIX_SPAWN_SETSID, POSIX_SPAWN_SETPGROUP, ...) to the signal ones.
  void AddFlags(short flags);
  // Closes every descriptor from 3 up in the child, so it never holds our sockets or database open. Add it
  // after any dup2 of a pipe end, which it would close as well.
  void CloseInheritedDescriptors();
  // Starts argv[0], looked up on PATH, with this process's environment: the child's id, or -1.
  pid_t Spawn(const std::vector<std::string>& argv);

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;

 private:
  short flags_ = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
};
