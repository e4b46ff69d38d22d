#include "ui/program/startup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <string>
#include <utility>
#include <string_view>
#include <cstdlib>

#include "base/environment_variables.h"
#include "base/superuser.h"
#include "ui/form/error_display.h"
#include "ui/form/message_box.h"
#include "ui/history/history_file_opener.h"
#include "ui/program/after_first_paint.h"
#include "ui/program/application.h"
#include "ui/program/desktop_companions.h"
#include "ui/program/program_options.h"
#include "ui/program/quit_routes.h"
#include "ui/form/main_window.h"
#include "ui/session/watch_session.h"
#include "ui/form/notice_window.h"
#include "ui/form/web_client_window.h"
#include "ui/desktop/window_placement.h"

namespace umbra::ui {

void PrepareProcessEnvironment() {
  if (os::RunsAsSuperuser()) os::SetEnvironmentVariableTo("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QuietBrowserLogs();
  // The browsers draw with OpenGL contexts shared across windows; Qt needs
  // to know before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void QuietBrowserLogs() {
  // The browser engine reports its own troubles (drawing without a GPU,
  // the pages' scripts) on the terminal; they mean nothing to the user,
  // who can still ask for them.
  const char* wanted = std::getenv(kBrowserLogVariable);
  if (wanted != nullptr && *wanted != '\0' && std::string_view(wanted) != "0") return;
  std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") != nullptr
                          ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")
                          : "";
  if (flags.find("--log-level") == std::string::npos) {
    flags += flags.empty() ? "--log-level=3" : " --log-level=3";  // fatal errors only
    os::SetEnvironmentVariableTo("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  }
  QLoggingCategory::setFilterRules(QStringLiteral("js=false\nqt.webenginecontext=false"));
}

ProgramWindows::ProgramWindows()
    : form1_(std::make_unique<TForm1>()),
      form3_(std::make_unique<TForm3>(*form1_)),
      form4_(std::make_unique<TForm4>()),
      session_(std::make_unique<WatchSession>(*form1_)) {
  form1_->SetNoticeWindow(form3_.get());
  form1_->SetWebClientWindow(form4_.get());
  form1_->SetWatchControl(session_.get());
  QObject::connect(form1_.get(), &TForm1::HistoryFileWanted, form1_.get(),
                   [this](const QByteArray& number) {
                     const QString name = nameOf_ ? nameOf_(number) : QString();
                     RunHandler([this, &number, &name] { OpenHistoryFile(form1_.get(), number, name); });
                   });
}

void ProgramWindows::SetNameOf(NameOf nameOf) {
  nameOf_ = std::move(nameOf);
  form1_->SetNameOf(nameOf_);
}

void ProgramWindows::LoadPages() {
  if (std::exchange(pagesLoaded_, true)) return;
  form1_->LoadPages();
  form3_->LoadPages();
  form4_->LoadPages();
}

ProgramWindows::~ProgramWindows() {
  // The window outlives the session that drives it, and drives nothing once
  // the session has gone.
  form1_->SetWatchControl(nullptr);
  session_.reset();
}

int RunMessageLoop(ProgramWindows& windows, bool showMainWindow) {
  QObject::connect(&windows.Form1(), &TForm1::Closed, qApp, &QCoreApplication::quit);
  PlaceWholeOnScreen(windows.Form1());
  // The pages load once the window is first painted: at once, or when it is
  // first brought up from the tray.
  RunAfterFirstPaint(windows.Form1(), [&windows] { windows.LoadPages(); });
  if (showMainWindow) windows.Form1().show();
  QCoreApplication::exec();
  return 0;
}

int RunProgram(int argc, char** argv) {
  PrepareProcessEnvironment();
  Application application(argc, argv);
  const ProgramOptions options = ReadProgramOptions(QCoreApplication::arguments());
  if (!options.error.isEmpty()) {
    MessageBox::ShowError(options.error);
    return 2;
  }
  // Before the windows: the main window reads Config.ini where it starts.
  if (options.folder) {
    const QString problem = EnterProgramFolder(*options.folder);
    if (!problem.isEmpty()) {
      MessageBox::ShowError(problem);
      return 1;
    }
  }
  ProgramWindows windows;
  DesktopCompanions companions(windows);
  QuitRoutes quitRoutes(windows.Form1());
  // Started by the desktop's session with the watch asked for: it starts by
  // itself, and the window waits in the tray where there is one, or shows
  // as soon as it is known there is none.
  const bool watchAtLogin = options.autostart && companions.Prefs().WatchAtStart();
  if (watchAtLogin) {
    QTimer::singleShot(0, &companions, [&companions] { companions.StartWatchAtLogin(); });
    companions.ReachTheDesktop([&windows](bool trayShown) {
      if (!trayShown) windows.Form1().show();
    });
  } else {
    // The desktop is asked for its tray and its notifications only once
    // the window is on screen: a desktop service that does not answer must
    // not keep it away.
    RunAfterFirstPaint(windows.Form1(), [&companions] { companions.ReachTheDesktop(); });
  }
  return RunMessageLoop(windows, !watchAtLogin);
}

}  // namespace umbra::ui
