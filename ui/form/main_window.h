#pragma once
// The main window TForm1: the numbers field, the refresh-time box, the three
// lists, Query, Stop, "使用说明", the banner and the lookup box. It is the
// watch's view: the watch reads its fields, fills its lists, shows its
// messages and flips its buttons through the core's WatchView, and the
// window's buttons and timer reach the watch through WatchControl. Its
// controls are private; the designer's names for them and for their
// handlers stand in main_window_binding.cpp alone.

#include <QWidget>
#include <string>

#include "ui/form/web_services.h"
#include "watch/watch_ports.h"

class QByteArray;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace umbra::ui {

class TForm3;
class TForm4;
class TListBox;
class WatchControl;

class TForm1 : public QWidget, public WatchView {
  Q_OBJECT
 public:
  // The event log shows the newest this many lines.
  static constexpr int kEventLogLines = 10000;

  // Builds the window and runs its create handler, which loads the
  // settings.
  TForm1();
  ~TForm1() override;

  // Set once at start-up: the notice window Query and "使用说明" show, the
  // web-client window "网页QQ" shows, and the watch the window drives.
  void SetNoticeWindow(TForm3* noticeWindow) { noticeWindow_ = noticeWindow; }
  void SetWebClientWindow(TForm4* webClientWindow) { webClientWindow_ = webClientWindow; }
  void SetWatchControl(WatchControl* control) { control_ = control; }

  // The window's refresh timer, which the watch sets; its ticks come back
  // through WatchControl::Tick.
  QTimer& RefreshTimer() { return *refreshTimer_; }
  // The presence endpoint the settings file names, empty where it names none.
  const std::string& StoredEndpoint() const { return storedEndpoint_; }

  // Starts loading the banner. The program asks for it once the window has
  // painted, so the browser engine starts after the window is on screen.
  void LoadPages();

 signals:
  // The window has been closed and its settings saved: the program ends.
  void Closed();
  // A double-click on a number in the online or the offline list: its
  // history file (the number's own GBK bytes).
  void HistoryFileWanted(const QByteArray& number);
  // "历史记录…" in either list's context menu.
  void HistoryViewWanted(const QByteArray& number);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Binding;  // main_window_binding.cpp
  friend struct Binding;

  // What the controls do.
  void Query();
  void StopWatching();
  void ShowNotice();
  void RefreshTick();
  void AskForHistoryFile(const TListBox& list);
  void OpenNumberPage(WebPage page);
  void OpenPage(QWebEngineView& browser, WebPage page);
  void ShowWebClient();
  void ShowClickPicturesNotice();
  void ShowNotYetUsableNotice();
  void FormCreate();
  void FormClose();

  // WatchView
  std::string NumbersText() override;
  std::string RefreshText() override;
  void ClearList(WatchList list) override;
  void AppendAndSelect(WatchList list, std::string_view line) override;
  void AppendEvent(const EventLine& line) override;
  void ShowMessage(const std::string& text) override;
  void SetQueryEnabled(bool enabled) override;
  void SetStopEnabled(bool enabled) override;
  TListBox& ListFor(WatchList list);

  // The controls the window's own code uses, by what they are.
  QLineEdit* numbers_ = nullptr;
  QComboBox* refreshTime_ = nullptr;
  TListBox* onlineList_ = nullptr;
  TListBox* offlineList_ = nullptr;
  TListBox* eventLog_ = nullptr;
  QPushButton* queryButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QWebEngineView* banner_ = nullptr;
  QWebEngineView* mobileBrowser_ = nullptr;
  QWebEngineView* lookupBrowser_ = nullptr;
  QLineEdit* lookupNumber_ = nullptr;
  QTimer* refreshTimer_ = nullptr;

  std::string storedEndpoint_;
  TForm3* noticeWindow_ = nullptr;
  TForm4* webClientWindow_ = nullptr;
  WatchControl* control_ = nullptr;
  bool closed_ = false;
};

}  // namespace umbra::ui
