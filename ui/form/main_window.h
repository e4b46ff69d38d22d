#pragma once
// The main window TForm1: the numbers field, the refresh-time box, the three
// lists, Query, Stop, "使用说明", the banner and the lookup box. It is a view
// of the watch: it reads its fields when the user acts and hands them to
// the watch behind it (WatchControl), and it draws the reports the watch
// hands back. Its controls are private; the designer's names for them and
// for their handlers stand in main_window_binding.cpp alone.

#include <QWidget>
#include <functional>
#include <string>

#include "form/web_services.h"
#include "watch/watch_report.h"

class QByteArray;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWebEngineView;

namespace umbra::ui {

class TForm3;
class TForm4;
class TListBox;
class WatchControl;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // The event log shows the newest this many lines.
  static constexpr int kEventLogLines = 10000;

  // Builds the window and runs its create handler.
  TForm1();
  ~TForm1() override;

  // Set once at start-up: the notice window Query and "使用说明" show, the
  // web-client window "网页QQ" shows, and the watch the window drives.
  void SetNoticeWindow(TForm3* noticeWindow) { noticeWindow_ = noticeWindow; }
  void SetWebClientWindow(TForm4* webClientWindow) { webClientWindow_ = webClientWindow; }
  void SetWatchControl(WatchControl* control) { control_ = control; }

  // The numbers field and the refresh-time box as they stand (GBK bytes),
  // and the texts they start with.
  WatchFields Fields() const;
  void ShowFields(const WatchFields& fields);

  // Draws a report of the watch: the online and offline lists as it says
  // they stand, its lines appended to the event log (each new line
  // selected), then Query and Stop enabled as it says. A scan of many
  // numbers has many lines: they are drawn while `more` says so, and the
  // call returns false with lines left; called again with the same report,
  // it goes on where it stopped. True once all of it stands.
  bool DrawReport(const WatchReport& report, const std::function<bool()>& more);

  // What a number is called (empty for none), for the lists' tooltips.
  void SetNameOf(const std::function<QString(const QByteArray& numberGbk)>& nameOf);

  // The plain message box, owned by nobody, with the application title.
  void ShowMessage(const std::string& textGbk);

  // Starts loading the banner. The program asks for it once the window has
  // painted, so the browser engine starts after the window is on screen.
  void LoadPages();

 signals:
  // The window has been closed and its watch ended: the program ends.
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
  void AskForHistoryFile(const TListBox& list);
  void OpenNumberPage(WebPage page);
  void OpenPage(QWebEngineView& browser, WebPage page);
  void ShowWebClient();
  void ShowClickPicturesNotice();
  void ShowNotYetUsableNotice();
  void FormCreate();

  // How far the report being drawn has been drawn.
  struct Drawing {
    const WatchReport* report = nullptr;
    enum class Step { Online, Offline, Events, Buttons } step = Step::Online;
    std::size_t next = 0;  // the next line of the step
  };
  bool DrawLines(const std::function<bool()>& more);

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

  TForm3* noticeWindow_ = nullptr;
  TForm4* webClientWindow_ = nullptr;
  WatchControl* control_ = nullptr;
  Drawing drawing_;
  bool closed_ = false;
};

}  // namespace umbra::ui
