/*
 * Lifts the soft limit to the hard one, which needs no special rights.
 */
#include "platform/open_files_limit.h"

#include <sys/resource.h>

namespace {

constexpr long kAssumedLimit = 1024;

}  // namespace

long RaiseOpenFilesLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return kAssumedLimit;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // Cast to long, RLIM_INFINITY would come out as -1; 1048576 is returned instead.
  if (limit.rlim_cur == RLIM_INFINITY) return 1L << 20;
  return static_cast<long>(limit.rlim_cur);
}
