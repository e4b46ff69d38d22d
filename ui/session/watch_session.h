#pragma once
// One watch behind the main window: the HTTP client, the clock, the
// endpoint, the scan's thread and the refresh timer's rules, and what
// follows a scan (WatchActivity, which the tray, the notifications and the
// history view follow). The window drives it through WatchControl and is
// driven by it through the core's WatchView; nothing else reaches the
// window's controls.

#include <QObject>
#include <string>

#include "net/http_client.h"
#include "ui/form/watch_control.h"
#include "ui/session/background_watch.h"
#include "ui/session/refresh_timer.h"
#include "ui/session/watch_activity.h"
#include "watch/clock.h"
#include "watch/forwarding_watch_view.h"

class QTimer;

namespace umbra::ui {

class WatchSession : public QObject, public WatchControl {
  Q_OBJECT
 public:
  // `window` and `refreshTimer` are the main window's and outlive the
  // session. An empty `endpoint` is the default presence endpoint.
  WatchSession(WatchView& window, QTimer& refreshTimer, const std::string& endpoint,
               QObject* parent = nullptr);
  ~WatchSession() override;

  void Start() override {
    view_.SetUnattended(false);
    watch_.Start();
  }
  void Stop() override {
    view_.SetUnattended(false);
    watch_.Stop();
  }
  // Starts the watch as the window's Query does, for a program started by
  // the desktop's session: nobody is there, so the watch's messages (no
  // numbers, a refresh time that is no number) go to
  // WatchActivity::MessageWithoutWindow instead of a box, until the window
  // starts or stops the watch itself.
  void StartUnattended() {
    view_.SetUnattended(true);
    watch_.Start();
  }
  void Tick() override { watch_.Tick(); }
  void Quit() override { watch_.Quit(); }

  // Retells what the watch shows in the window, scan by scan.
  WatchActivity& Activity() { return activity_; }
  BackgroundWatch& Watch() { return watch_; }

 private:
  // The window, with every call of the watch also told to the activity.
  class ReportingView final : public ForwardingWatchView {
   public:
    ReportingView(WatchView& window, WatchActivity& activity)
        : ForwardingWatchView(window), activity_(activity) {}
    void ClearList(WatchList list) override;
    void AppendAndSelect(WatchList list, std::string_view line) override;
    void AppendEvent(const EventLine& line) override;
    void ShowMessage(const std::string& text) override;
    void SetUnattended(bool unattended) { unattended_ = unattended; }

   private:
    WatchActivity& activity_;
    bool unattended_ = false;
  };

  net::HttpClient http_;
  SystemClock clock_;
  WatchActivity activity_;
  ReportingView view_;
  QtRefreshTimer timer_;
  // Last, so it goes first: it gives up a scan still out, which uses the
  // client and the clock above.
  BackgroundWatch watch_;
};

}  // namespace umbra::ui
