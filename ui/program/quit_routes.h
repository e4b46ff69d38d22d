#pragma once
// Every way the desktop asks the program to end reaches it as a close of the
// main window, so each saves the settings and gives up a scan under way the
// same way: a terminate (a logout, kill), an interrupt (Ctrl-C), a hang-up
// (the terminal went away), and the session manager's request.

#include <QObject>
#include <QSocketNotifier>

#include "base/quit_signals.h"

class QWidget;

namespace umbra::ui {

class QuitRoutes : public QObject {
  Q_OBJECT
 public:
  // From now on, until this object goes, those requests close `mainWindow`.
  explicit QuitRoutes(QWidget& mainWindow);

 private:
  void CloseMainWindow();

  QWidget& mainWindow_;
  os::QuitSignals signals_;
  QSocketNotifier notifier_;
};

}  // namespace umbra::ui
