#pragma once
// The watch behind the main window: it reads Config.ini and keeps it, knows
// the endpoint, owns the HTTP client, the clock and the refresh timer
// ScanUpDate, runs the scans on a thread of their own (WatchRunner), holds
// the user's input while one is out, has the window draw each report, and
// publishes the report to whatever else follows the watch (the tray, the
// notifications, the history view). The window drives it through
// WatchControl; nothing else reaches the window's controls.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "net/http_client.h"
#include "session/stored_fields.h"
#include "session/watch_runner.h"
#include "ui/form/watch_control.h"
#include "ui/session/input_hold.h"
#include "ui/session/refresh_timer.h"
#include "watch/clock.h"
#include "watch/watch_report.h"

namespace umbra::ui {

class TForm1;

class WatchSession : public QObject, public WatchControl, private WatchRunner::Window {
  Q_OBJECT
 public:
  // Reads Config.ini in the working directory and shows its fields in
  // `window`, which outlives the session. The presence endpoint is the one
  // Config.ini names, the public one where it names none.
  explicit WatchSession(TForm1& window, QObject* parent = nullptr);
  ~WatchSession() override;

  // WatchControl
  void Start(WatchFields fields) override;
  void Stop() override;
  // Gives up the scan under way, then writes the fields into Config.ini
  // where they changed. A file that cannot be written is said on standard
  // error and by SettingsNotSaved, never in a box: a quit waits for nobody.
  void Close(WatchFields fields) override;

  // Starts the watch as the window's Query does, for a program started by
  // the desktop's session: nobody is there, so the watch's messages (no
  // numbers, a refresh time that is no number) come as MessageWithoutWindow
  // instead of a box, until the window starts or stops the watch itself.
  void StartUnattended();

  // A scan is out, or a report is being drawn.
  bool Busy() const { return runner_->Busy(); }
  // The last report that listed numbers (a reply came); null before any.
  std::shared_ptr<const WatchReport> LastListing() const { return lastListing_; }

 signals:
  // A report stands in the window. Whatever else follows the watch draws it
  // from here, in its own way.
  void ReportDrawn(std::shared_ptr<const umbra::WatchReport> report);
  // A message the watch had for the user while nobody was there to answer
  // a box (a watch started by itself): shown by whoever can, instead.
  void MessageWithoutWindow(const QString& text);
  // Closing, the fields could not be kept in Config.ini; why, for the user.
  void SettingsNotSaved(const QString& why);

 private:
  // WatchRunner::Window
  void Post(std::function<void()> task) override;
  WatchFields Fields() override;
  void ScanOut() override;
  void Draw(std::shared_ptr<const WatchReport> report) override;
  void ScanIn(bool handOnInput) override;
  bool HandingOnInput() const override { return hold_.Reposting() > 0; }
  const RuleKeepingTimer& Timer() const override { return timerRules_; }

  void ContinueDrawing();
  void FinishDrawing(std::shared_ptr<const WatchReport> report);
  void ShowWatchMessage(const std::string& textGbk);

  TForm1& window_;
  StoredFields stored_;
  net::HttpClient http_;
  SystemClock clock_;
  // ScanUpDate, the watch's refresh timer; its ticks scan again.
  QTimer refreshTimer_;
  QtRefreshTimer timerRules_{refreshTimer_};
  InputHold hold_;
  bool scanOut_ = false;
  bool unattended_ = false;
  bool closed_ = false;
  std::shared_ptr<const WatchReport> drawing_;
  std::shared_ptr<const WatchReport> lastListing_;
  // Last, so it goes first: it gives up a scan still out, which uses the
  // client and the clock above.
  std::unique_ptr<WatchRunner> runner_;
};

}  // namespace umbra::ui
