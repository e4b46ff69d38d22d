#include "session/watch_runner.h"

#include <utility>

#include "base/thread_priority.h"

namespace umbra {

WatchRunner::WatchRunner(Window& window, Clock& clock, net::HttpClient& http, std::string endpointBase)
    : window_(window), http_(http), cycle_(clock, http, std::move(endpointBase)) {}

WatchRunner::~WatchRunner() { Quit(); }

void WatchRunner::Quit() {
  quit_ = true;
  if (worker_.joinable()) {
    // The history writes of a scan come after its exchange and are not
    // cancelled: each line is finished, none is begun half.
    http_.Cancel();
    worker_.join();
  }
  waiting_.clear();
  heldTick_.reset();
  busy_ = false;
  if (std::exchange(inputHeld_, false)) window_.ScanIn(false);
}

void WatchRunner::Start(WatchFields fields) {
  if (quit_) return;
  if (busy_) {
    waiting_.push_back({Call::Start, std::move(fields)});
    return;
  }
  Launch(Call::Start, std::move(fields));
}

void WatchRunner::Stop() {
  if (quit_) return;
  if (busy_) {
    waiting_.push_back({Call::Stop, std::nullopt});
    return;
  }
  busy_ = true;
  window_.Draw(std::make_shared<const WatchReport>(cycle_.Stop()));
}

void WatchRunner::Tick() {
  // Ticks that fall due during a scan do not pile up: at most one follows,
  // and only after the input that waited, as the original platform hands
  // out a timer's message only when no input is queued.
  if (quit_) return;
  if (busy_ || window_.HandingOnInput()) {
    if (!heldTick_) heldTick_ = window_.Timer().Restarts();
    return;
  }
  Launch(Call::Tick, window_.Fields());
}

void WatchRunner::Launch(Call call, WatchFields fields) {
  // The fields are read now: the user cannot change them before the scan's
  // report stands, since the input waits until then.
  fields_ = std::move(fields);
  busy_ = true;
  inputHeld_ = true;
  worker_ = std::thread([this, call] {
    // Second to the window's thread when the two want the same processor:
    // the window must keep answering, the scan loses little by waiting.
    os::LowerCallingThreadPriority();
    report_ = call == Call::Start ? cycle_.Start(fields_.Inputs()) : cycle_.Tick(fields_.Inputs());
    window_.Post([this] { Finish(); });
  });
  window_.ScanOut();
}

void WatchRunner::Finish() {
  // A quit has joined the thread already and wants nothing more drawn.
  if (quit_) return;
  worker_.join();
  window_.Draw(std::make_shared<const WatchReport>(std::exchange(report_, WatchReport{})));
}

void WatchRunner::Drawn() {
  if (quit_) return;
  busy_ = false;
  if (std::exchange(inputHeld_, false)) window_.ScanIn(true);
  if (!window_.HandingOnInput()) QueueHeldTick();
  RunWaitingCalls();
}

void WatchRunner::InputHandedOn() { QueueHeldTick(); }

void WatchRunner::RunWaitingCalls() {
  while (!waiting_.empty() && !busy_ && !quit_) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    if (next.call == Call::Stop) {
      Stop();
    } else {
      Launch(next.call, std::move(*next.fields));
    }
  }
}

void WatchRunner::QueueHeldTick() {
  if (!heldTick_ || busy_ || quit_) return;
  // Behind the input that waited: the timer's message is the last one the
  // original platform's queue hands out, so a Stop that waited comes first.
  const unsigned restarts = *std::exchange(heldTick_, std::nullopt);
  window_.Post([this, restarts] {
    // Stopped or restarted with another period meanwhile: the tick that
    // fell due belongs to a period that has ended, and a timer that is off
    // has no tick to give.
    if (window_.Timer().Restarts() != restarts || !window_.Timer().Enabled()) return;
    Tick();
  });
}

}  // namespace umbra
