#pragma once
// The watch in the window without freezing it: a scan's exchange and its
// history writes run on a thread of their own, while the window goes on
// painting under a busy cursor. What the scan changes in the window (lists,
// event log, messages, buttons, timer) is recorded and made on the GUI
// thread once the scan is done, in the order the scan made it, in slices
// short enough for the window to paint and answer in between. The user's
// input waits meanwhile and is handed on right after, so no second scan
// starts while one is out and a Stop or a close clicked during a scan takes
// effect right after it. A tick that falls due meanwhile waits too, once.
// A quit does not wait: it gives the scan up.

#include <QObject>
#include <deque>
#include <exception>
#include <vector>
#include <optional>
#include <string>
#include <thread>

#include "net/http_client.h"
#include "ui/session/input_hold.h"
#include "ui/session/refresh_timer.h"
#include "watch/forwarding_watch_view.h"
#include "watch/recorded_view.h"
#include "watch/watch_cycle.h"
#include "watch/watch_ports.h"

namespace umbra::ui {

class BackgroundWatch : public QObject {
  Q_OBJECT
 public:
  // `view` and `timer` belong to the GUI thread. `clock` and `http` are
  // used by the scan's thread while a scan is out, and by nobody else
  // meanwhile; Quit cancels `http` from the GUI thread.
  BackgroundWatch(WatchView& view, QtRefreshTimer& timer, Clock& clock, net::HttpClient& http,
                  std::string endpointBase, QObject* parent = nullptr);
  // Quits.
  ~BackgroundWatch() override;

  // Query, after the notice window: the start with its first scan.
  void Start();
  // Stop: quick, no exchange, made at once.
  void Stop();
  // A tick of the refresh timer: the scan, then the period read again.
  void Tick();
  // The program ends: the exchange under way is cancelled and its thread
  // joined, and nothing of the scan, nor any call that waited, is made in
  // the window any more. Its history lines are each written whole or not
  // at all. Nothing starts afterwards.
  void Quit();

  // A scan is out: its changes have not been made yet.
  bool Busy() const { return busy_; }

 signals:
  // A scan's changes have been made in the window (and its escaped error,
  // if any, shown); the input that waited is on its way.
  void Applied();

 private:
  enum class Call { Start, Stop, Tick };

  // The real view, as the recorded changes are played onto it: a message
  // box among them takes the user's input, under the normal cursor.
  class ApplyingView final : public ForwardingWatchView {
   public:
    explicit ApplyingView(BackgroundWatch& owner) : ForwardingWatchView(owner.view_), owner_(owner) {}
    void ShowMessage(const std::string& text) override;

   private:
    BackgroundWatch& owner_;
  };

  void Launch(Call call);
  void Finish();
  void ContinueReplay();
  void Done();
  void RunWaitingCalls();
  void QueueHeldTick();
  void DeliverHeldTick(unsigned restartsWhenHeld);

  WatchView& view_;
  ApplyingView applying_{*this};
  QtRefreshTimer& timer_;
  net::HttpClient& http_;
  RecordedView recorder_;
  WatchCycle cycle_;
  InputHold hold_;
  std::thread worker_;
  bool busy_ = false;
  bool quit_ = false;
  // The timer's restart count when a tick fell due during a scan; the tick
  // is still due afterwards only if the timer has not been restarted since.
  std::optional<unsigned> heldTick_;
  // Start and Stop asked for while a scan was out (not by the user, whose
  // input waits anyway).
  std::deque<Call> waiting_;
  // Errors met while the changes were made, shown once they all are.
  std::vector<std::exception_ptr> errors_;
};

}  // namespace umbra::ui
