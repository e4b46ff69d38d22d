#include "ui/program/quit_routes.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

namespace umbra::ui {

QuitRoutes::QuitRoutes(QWidget& mainWindow)
    : mainWindow_(mainWindow),
      signals_({os::QuitSignal::Terminate, os::QuitSignal::Interrupt, os::QuitSignal::HangUp}),
      notifier_(signals_.NotifierHandle(), QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, [this] {
    bool any = false;
    while (signals_.Take()) any = true;
    if (any) CloseMainWindow();
  });
  // The session is ending: nobody will be there to answer a question, and
  // what the user typed must be kept.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { CloseMainWindow(); });
}

void QuitRoutes::CloseMainWindow() {
  // A close of the main window ends the program, whatever modal window is
  // up: its loop ends with the application's.
  mainWindow_.close();
}

}  // namespace umbra::ui
