#pragma once
// Start-up: the process's settings for the browsers, the three windows in
// their order, the message loop.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace umbra::ui {

class TForm1;
class TForm3;
class TForm4;
class WatchSession;

// Before the application object is made. The browsers' sandbox cannot run
// for root, so the program turns it off itself then.
void PrepareProcessEnvironment();

// Set to 1, this variable lets the browser engine's own log lines (and the
// pages' script messages) through to the terminal.
inline constexpr char kBrowserLogVariable[] = "UMBRASCOPE_BROWSER_LOG";

// Keeps the browser engine's log lines off the terminal unless the user asks
// for them with kBrowserLogVariable. Part of PrepareProcessEnvironment.
void QuietBrowserLogs();

// The program's windows: the main window TForm1 (its create handler loads
// the banner and the settings), then the notice window TForm3 and the
// web-client window TForm4, all hidden, and the watch session behind the
// main window. They live until this object goes, the session going first.
class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // What a number is called (its GBK bytes; empty for no name), for the
  // lists' tooltips and the caption of its history file's viewer.
  using NameOf = std::function<QString(const QByteArray& numberGbk)>;
  void SetNameOf(NameOf nameOf);

  TForm1& Form1() { return *form1_; }
  TForm3& Form3() { return *form3_; }
  TForm4& Form4() { return *form4_; }
  WatchSession& Session() { return *session_; }

  // Starts loading the windows' pages in their order: the banner, the
  // notice window's page, the web client. Once only; the program asks for
  // it right after the main window's first paint, so the browser engine
  // starts only once the window is on screen.
  void LoadPages();

 private:
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TForm4> form4_;
  std::unique_ptr<WatchSession> session_;
  NameOf nameOf_;
  bool pagesLoaded_ = false;
};

// Shows the main window (unless it is to wait hidden, in the tray) and runs
// the message loop until the main window has been closed. Returns the exit
// code, 0.
int RunMessageLoop(ProgramWindows& windows, bool showMainWindow = true);

// The whole program: application, the command line (program_options.h),
// windows, message loop. 1 for a folder it cannot work in, 2 for a command
// line it cannot follow, each said in a message box first.
int RunProgram(int argc, char** argv);

}  // namespace umbra::ui
