#pragma once
// The main window TForm1 with Win32, over the same watch as the Qt window:
// Config.ini's fields, the scans on a thread of their own (WatchRunner), the
// user's input held while one is out, each report drawn in slices so the
// window keeps answering, the refresh timer, the lookups in the browser
// controls, the notice and web-client windows, and the tray icon.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/http_client.h"
#include "session/stored_fields.h"
#include "session/watch_runner.h"
#include "watch/clock.h"
#include "win/form_window.h"
#include "win/input_hold.h"
#include "win/notice_window.h"
#include "win/refresh_timer.h"
#include "win/tray_icon.h"
#include "win/web_client_window.h"

namespace umbra::win {

class MainWindow final : public FormWindow, private WatchRunner::Window {
 public:
  // Reads Config.ini in the working directory and makes the three windows,
  // hidden.
  MainWindow();
  ~MainWindow() override;

  // Shows the window; the pages start loading once it has been painted.
  void Show(int how);
  // For the message loop: whether the message is input held while a scan
  // is out.
  bool HoldsInput(const MSG& message) { return hold_->Take(message); }

  // Most lines the event log keeps; the history files keep them all.
  static constexpr int kEventLogLines = 10000;

 private:
  struct Lists;

  // FormWindow
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // WatchRunner::Window
  void Post(std::function<void()> task) override;
  WatchFields Fields() override;
  void ScanOut() override;
  void Draw(std::shared_ptr<const WatchReport> report) override;
  void ScanIn(bool handOnInput) override;
  bool HandingOnInput() const override { return hold_->Reposting(); }
  const RuleKeepingTimer& Timer() const override { return *timer_; }

  void Command(std::string_view control, int notification);
  void Query();
  void ShowFields(const WatchFields& fields);
  void LoadPages();
  void OpenNumberPage(const char* browser, int page);
  void ContinueDrawing();
  void FinishDrawing();
  void ShowWatchMessage(const std::string& textGbk);
  void UpdateTray(const std::shared_ptr<const WatchReport>& report);
  void ShowHistoryMenu(HWND list, LPARAM at);
  void OpenHistoryFile(HWND list);
  void CloseProgram();
  void RunTasks();

  StoredFields stored_;
  net::HttpClient http_;
  SystemClock clock_;
  // ScanUpDate, the watch's refresh timer; its ticks scan again.
  std::unique_ptr<RefreshTimer> timer_;
  std::unique_ptr<InputHold> hold_;
  std::unique_ptr<NoticeWindow> notice_;
  std::unique_ptr<WebClientWindow> webClient_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<Lists> lists_;
  std::mutex tasksMutex_;
  std::deque<std::function<void()>> tasks_;
  std::shared_ptr<const WatchReport> drawing_;
  std::shared_ptr<const WatchReport> lastListing_;
  std::string lastFailureAt_;
  bool scanOut_ = false;
  bool pagesLoaded_ = false;
  bool closed_ = false;
  // Last, so it goes first: it gives up a scan still out, which uses the
  // client and the clock above.
  std::unique_ptr<WatchRunner> runner_;
};

}  // namespace umbra::win
