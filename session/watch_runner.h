#pragma once
// The watch behind a window, for any toolkit: a scan's exchange and its
// history writes run on a thread of their own while the window goes on
// painting, and the report comes back to the window's thread to be drawn.
// One call at a time: the user's input waits while a scan is out (the
// window holds it) and is handed on once the report stands, so no second
// scan starts while one is out and a Stop clicked during a scan takes effect
// right after it. A tick that falls due meanwhile waits too, once, behind
// that input. A quit does not wait: it gives the scan up.
//
// Every call here, and every call to the window side, is on the window's
// thread.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "net/http_client.h"
#include "watch/clock.h"
#include "watch/timer_rules.h"
#include "watch/watch_cycle.h"
#include "watch/watch_report.h"

namespace umbra {

class WatchRunner {
 public:
  // What the window does for the runner.
  class Window {
   public:
    virtual ~Window() = default;
    // Runs `task` on the window's thread once the events queued there
    // before it are done. Called from the scan's thread too.
    virtual void Post(std::function<void()> task) = 0;
    // The numbers field and the refresh-time box as they stand now.
    virtual WatchFields Fields() = 0;
    // A scan has gone out: the user's input waits from now on.
    virtual void ScanOut() = 0;
    // Draws a report: the lists and event lines, the buttons, the timer
    // (`Timer().Follow`), then the message and the error. It may take
    // several turns of the window's loop; once all of it stands, the
    // window calls WatchRunner::Drawn.
    virtual void Draw(std::shared_ptr<const WatchReport> report) = 0;
    // The scan's report stands: the input that waited is handed on, in the
    // order it came (unless the program is quitting: then it is dropped).
    // Until the last of it is, HandingOnInput says so and the window calls
    // WatchRunner::InputHandedOn once it is done.
    virtual void ScanIn(bool handOnInput) = 0;
    virtual bool HandingOnInput() const = 0;
    // The refresh timer the window's reports set, by the timer's rules.
    virtual const RuleKeepingTimer& Timer() const = 0;
  };

  // `clock` and `http` are used by the scan's thread while a scan is out,
  // and by nobody else meanwhile; Quit cancels `http`. All must outlive the
  // runner.
  WatchRunner(Window& window, Clock& clock, net::HttpClient& http, std::string endpointBase);
  // Quits.
  ~WatchRunner();
  WatchRunner(const WatchRunner&) = delete;
  WatchRunner& operator=(const WatchRunner&) = delete;

  // Query, after the notice window, with the fields as the user left them.
  void Start(WatchFields fields);
  // Stop: quick, no exchange; drawn at once unless a scan is out.
  void Stop();
  // A tick of the refresh timer: the scan with the fields as they stand,
  // then the period read again.
  void Tick();
  // The program ends: the exchange under way is cancelled and its thread
  // joined, and nothing of the scan, nor any call that waited, reaches the
  // window any more. Its history lines are each written whole or not at
  // all. Nothing starts afterwards.
  void Quit();

  // From the window: the report it was last handed stands.
  void Drawn();
  // From the window: the input that waited has all been handed on.
  void InputHandedOn();

  // A scan is out, or a report is being drawn.
  bool Busy() const { return busy_; }

 private:
  enum class Call { Start, Stop, Tick };
  struct Waiting {
    Call call;
    std::optional<WatchFields> fields;  // a start's
  };

  void Launch(Call call, WatchFields fields);
  void Finish();
  void RunWaitingCalls();
  void QueueHeldTick();

  Window& window_;
  net::HttpClient& http_;
  WatchCycle cycle_;
  std::thread worker_;
  // What the scan's thread reads, and what it hands back.
  WatchFields fields_;
  WatchReport report_;
  bool busy_ = false;
  bool quit_ = false;
  // Between the window's ScanOut and its ScanIn.
  bool inputHeld_ = false;
  // The timer's restart count when a tick fell due during a scan; the tick
  // is still due afterwards only if the timer has not been restarted since.
  std::optional<unsigned> heldTick_;
  // Calls made while a scan was out (not by the user, whose input waits
  // anyway: an unattended start, say).
  std::deque<Waiting> waiting_;
};

}  // namespace umbra
