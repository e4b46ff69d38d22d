#pragma once
// Which notifications the watch gives, once a scan's changes are all made:
// one for each change where a scan has a few, and one summary, taking the
// last summary's place, for a watch's first answer or a scan of many; one
// when scans start failing and one when they succeed again, never one per
// failed scan. The switch in the preferences silences them; the run of failures is
// followed all the same, so switching on in the middle of one brings no
// stale message.

#include <QObject>
#include <QString>
#include <vector>

#include "names/name_book.h"
#include "ui/session/watch_activity.h"

namespace umbra::ui {

class DesktopNotifications;
class Preferences;

class Notifier : public QObject {
  Q_OBJECT
 public:
  Notifier(const Preferences& preferences, DesktopNotifications& desktop, QObject* parent = nullptr);

  // Follows the watch as the activity retells it.
  void Follow(const WatchActivity& activity);
  // Names to show beside numbers, and the numbers not to notify; none
  // until set. `book` outlives the notifier.
  void SetNames(const names::NameBook* book) { names_ = book; }

 public slots:
  void OnChange(const umbra::ui::WatchChange& change);
  void OnScanSettled(const umbra::ui::ScanOutcome& outcome);

 private:
  void TellChanges(const std::vector<WatchChange>& changes);

  // "张三（10001）", or the number alone where it has no name.
  QString Named(const WatchChange& change) const;

  const Preferences& preferences_;
  DesktopNotifications& desktop_;
  const names::NameBook* names_ = nullptr;
  // The changes of the scan under way, told once it has settled.
  std::vector<WatchChange> changes_;
  // The kinds of failure the last scan met; each is told once when it
  // starts and once when it clears.
  std::vector<EventLine::FailureKind> failing_;
};

// What a failure's notification says of it, and what the one after it says
// once that same kind of failure has cleared.
QString FailureSummary(EventLine::FailureKind kind);
QString RecoverySummary(EventLine::FailureKind kind);

}  // namespace umbra::ui
