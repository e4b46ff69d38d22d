#include "base/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace umbra::os {
namespace {

int NicenessOf(pid_t thread) { return getpriority(PRIO_PROCESS, static_cast<id_t>(thread)); }

// The worker behind the window lowers itself; the window's thread, which
// is the main thread, must keep its place.
TEST(LowerCallingThreadPriority, LowersTheCallerAloneNotTheMainThread) {
  const pid_t mainThread = gettid();
  const int mainBefore = NicenessOf(mainThread);
  if (mainBefore >= 19) GTEST_SKIP() << "the tests already run at the lowest priority";
  int before = 0;
  int after = 0;
  std::thread worker([&] {
    before = NicenessOf(gettid());
    LowerCallingThreadPriority();
    after = NicenessOf(gettid());
  });
  worker.join();
  EXPECT_GT(after, before);
  EXPECT_EQ(NicenessOf(mainThread), mainBefore);
}

}  // namespace
}  // namespace umbra::os
