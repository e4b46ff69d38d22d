#include "base/thread_priority.h"

#include <windows.h>

namespace umbra::os {

void LowerCallingThreadPriority() noexcept {
  const HANDLE self = GetCurrentThread();
  const int now = GetThreadPriority(self);
  if (now == THREAD_PRIORITY_ERROR_RETURN || now <= THREAD_PRIORITY_LOWEST) return;
  SetThreadPriority(self, now - 1);
}

}  // namespace umbra::os
