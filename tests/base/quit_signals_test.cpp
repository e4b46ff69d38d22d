#include "base/quit_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/wait_canceller.h"

namespace umbra::os {
namespace {

bool Readable(const QuitSignals& signals) {
  pollfd entry{static_cast<int>(signals.NotifierHandle()), POLLIN, 0};
  return poll(&entry, 1, 0) > 0;
}

void (*HandlerOf(int number))(int) {
  struct sigaction current {};
  sigaction(number, nullptr, &current);
  return current.sa_handler;
}

TEST(QuitSignals, AreTakenOnceEachInTheOrderTheyCame) {
  QuitSignals signals({QuitSignal::Interrupt, QuitSignal::Terminate, QuitSignal::HangUp});
  EXPECT_FALSE(Readable(signals));
  EXPECT_EQ(signals.Take(), std::nullopt);

  raise(SIGTERM);
  raise(SIGHUP);
  raise(SIGINT);
  // Still alive: none of them ended the process. A notifier that waits for
  // the descriptor wakes, and stays woken until all are taken.
  EXPECT_TRUE(Readable(signals));
  EXPECT_EQ(signals.Take(), QuitSignal::Terminate);
  EXPECT_EQ(signals.Take(), QuitSignal::HangUp);
  EXPECT_TRUE(Readable(signals));
  EXPECT_EQ(signals.Take(), QuitSignal::Interrupt);
  EXPECT_FALSE(Readable(signals));
  EXPECT_EQ(signals.Take(), std::nullopt);
}

TEST(QuitSignals, WaitEndsWithASignalFromAnotherThreadOrWithTheCancel) {
  QuitSignals signals({QuitSignal::Terminate});
  WaitCanceller canceller;
  std::thread sender([] { kill(getpid(), SIGTERM); });
  EXPECT_EQ(signals.Wait(canceller), QuitSignal::Terminate);
  sender.join();

  std::thread ender([&] { canceller.Cancel(); });
  EXPECT_EQ(signals.Wait(canceller), std::nullopt);
  ender.join();

  // A signal already noted is not lost to a cancel.
  raise(SIGTERM);
  EXPECT_EQ(signals.Wait(canceller), QuitSignal::Terminate);
  EXPECT_EQ(signals.Wait(canceller), std::nullopt);
}

TEST(QuitSignals, LeaveOtherSignalsAloneAndPutTheOldHandlingBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGHUP, &ignore, &before);
  {
    // Named twice, caught once.
    QuitSignals signals({QuitSignal::HangUp, QuitSignal::HangUp});
    EXPECT_NE(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  sigaction(SIGHUP, &before, nullptr);
}

TEST(QuitSignals, OneAtATime) {
  {
    QuitSignals first({QuitSignal::Interrupt});
    EXPECT_THROW(QuitSignals second({QuitSignal::Terminate}), std::logic_error);
    // The refused one changed nothing: the first still takes its signal.
    raise(SIGINT);
    EXPECT_EQ(first.Take(), QuitSignal::Interrupt);
  }
  // Once the first has gone, another may come.
  QuitSignals next({QuitSignal::Interrupt});
  raise(SIGINT);
  EXPECT_EQ(next.Take(), QuitSignal::Interrupt);
}

}  // namespace
}  // namespace umbra::os
