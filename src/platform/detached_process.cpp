#include "platform/detached_process.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/spawn_options.h"

bool StartDetachedProcess(const std::vector<std::string>& argv) {
  TSpawnOptions options;
  // A session of its own keeps a Ctrl+C in our terminal from closing the browser it opens.
  options.AddFlags(POSIX_SPAWN_SETSID);
  options.CloseInheritedDescriptors();
  const pid_t child = options.Spawn(argv);
  if (child < 0) return false;
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
