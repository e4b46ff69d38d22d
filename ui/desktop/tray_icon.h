#pragma once
// The tray icon, where the desktop has a tray: the counts of online and
// offline numbers after the last scan in its tooltip, and a menu to show the
// main window or the history view, switch notifications (all, or those of
// numbers coming online only), start with the desktop session and watch at
// once, open the working folder, and quit.

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

#include "names/name_book.h"
#include "watch/watch_report.h"

class QAction;

namespace umbra::ui {

class Preferences;
class WatchSession;

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  // Shows the icon at once. Make one only where a TrayProbe has found a
  // tray.
  explicit TrayIcon(Preferences& preferences, QObject* parent = nullptr);

  // Shows every report the session draws. `session` outlives the icon.
  void Follow(const WatchSession& session);
  // Names to show beside the online numbers the tooltip names; none until
  // set. `book` outlives the icon.
  void SetNames(const names::NameBook* book) { names_ = book; }
  QString ToolTip() const { return icon_.toolTip(); }
  // Whether the icon shows that scans are failing.
  bool ShowsFailing() const { return failing_; }
  QIcon Icon() const { return icon_.icon(); }
  QMenu& Menu() { return menu_; }

 public slots:
  // The counts of the last scan that listed numbers, and whether this one
  // failed; a report without a scan changes nothing.
  void ShowReport(std::shared_ptr<const umbra::WatchReport> report);

 signals:
  void ShowMainWindowRequested();
  void ShowHistoryRequested();
  void QuitRequested();

 private:
  QAction* AddSwitch(const QString& text, const QString& name, bool checked);
  // A switch kept in the preferences through `set`.
  void AddPreferenceSwitch(const QString& text, const QString& name, bool checked, void (Preferences::*set)(bool));
  void SaySaveProblemOnce();
  void DrawToolTip();

  Preferences& preferences_;
  const names::NameBook* names_ = nullptr;
  QMenu menu_;
  QSystemTrayIcon icon_;
  bool failing_ = false;
  std::shared_ptr<const WatchReport> lastListing_;
  // The last scan's failure time, where it failed.
  QString failedAt_;
  // Redraws the tooltip when the last listing stops being the present.
  QTimer listingAges_;
  // Why the preferences could not be saved, as the tooltip says it.
  QString saveProblem_;
};

// The tooltip: the counts of the last scan that listed numbers (`listed`,
// null before any), the first few numbers online with their names from
// `names` (which may be null) and when it was; and, where the last scan
// failed, `failedAt`, the date-time text of its failure. Lists that are no
// longer `current` (WatchReport::ListsCurrentUntilMs) are told as what was
// so then, never as what is so now.
QString TrayToolTip(const ScanLists* listed, const QString& failedAt = {},
                    const names::NameBook* names = nullptr, bool current = true);

}  // namespace umbra::ui
