#pragma once
// What the program adds on the desktop beside its windows: its own
// preferences, desktop notifications of the watch, the tray icon where there
// is a tray, and the history view, opened from the lists' context menus and
// from the tray. The main window itself stays as it always was.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "names/names_file.h"
#include "ui/desktop/desktop_notifications.h"
#include "ui/desktop/names_store.h"
#include "ui/desktop/notifier.h"
#include "ui/desktop/preferences.h"
#include "ui/desktop/tray_probe.h"

class QByteArray;

namespace umbra::ui {

class HistoryView;
class ProgramWindows;
class TrayIcon;

class DesktopCompanions : public QObject {
  Q_OBJECT
 public:
  enum class TrayPolicy {
    WhereAvailable,  // no tray on the desktop: no icon, the program as before
    Always,          // for tests on a desktop without a tray
  };

  // Asks the desktop for nothing yet: the window comes first.
  explicit DesktopCompanions(ProgramWindows& windows, Preferences preferences = Preferences(),
                             TrayPolicy trayPolicy = TrayPolicy::WhereAvailable);
  ~DesktopCompanions() override;

  // Turns to the desktop: connects to the notification service and asks
  // whether there is a tray, without waiting for either. The program calls
  // it once the main window has been painted, or at once when the window is
  // to wait in the tray; `trayKnown` (optional) learns whether the icon is
  // shown, within a few seconds whatever the desktop does.
  void ReachTheDesktop(std::function<void(bool trayShown)> trayKnown = {});

  Preferences& Prefs() { return preferences_; }
  const DesktopNotifications& Notifications() const { return desktop_; }
  // Nothing where the desktop has no tray, or before it is known.
  TrayIcon* Tray() { return tray_.get(); }
  // Made when first shown.
  HistoryView* History() { return history_.get(); }

  // Brings the main window to the front, restored when minimised.
  void ShowMainWindow();
  // Shows the history view, with the number chosen (GBK bytes) when given.
  void ShowHistory(const QByteArray* numberGbk = nullptr);

  // Starts the watch for a program the desktop's session started: as the
  // window's Query does, without the notice window; what would have been a
  // message box is a notification.
  void StartWatchAtLogin();

 private:
  void MakeTray();
  // The program ends: the notifications go, and a last one tells what the
  // quit could not do.
  void BeforeQuit();

  ProgramWindows& windows_;
  Preferences preferences_;
  // Read at start (a damaged line is said on standard error), and again
  // after each edit in the history view.
  NamesStore names_{names::NamesFilePath()};
  DesktopNotifications desktop_;
  Notifier notifier_;
  TrayPolicy trayPolicy_;
  TrayProbe trayProbe_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<HistoryView> history_;
  // Why the settings could not be kept when the window closed.
  std::optional<QString> settingsNotSaved_;
};

}  // namespace umbra::ui
