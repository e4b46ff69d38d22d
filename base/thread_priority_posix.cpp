#include "base/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace umbra::os {

namespace {

// Five steps of niceness: well behind the window's thread, far from the
// bottom, which is for work nobody waits for.
constexpr int kNicenessStep = 5;

}  // namespace

void LowerCallingThreadPriority() noexcept {
  // On Linux each thread has a niceness of its own, named by its thread id;
  // the process id would name the main thread.
  const auto self = static_cast<id_t>(gettid());
  errno = 0;
  const int niceness = getpriority(PRIO_PROCESS, self);
  if (niceness == -1 && errno != 0) return;
  // The system caps the value at the lowest priority itself.
  [[maybe_unused]] const int lowered = setpriority(PRIO_PROCESS, self, niceness + kNicenessStep);
}

}  // namespace umbra::os
