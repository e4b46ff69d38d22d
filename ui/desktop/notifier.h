#pragma once
// Which notifications the watch gives, once a scan's report stands in the
// window: one for each change where a scan has a few, and one summary, taking
// the last summary's place, for a watch's first answer or a scan of many;
// one when scans start failing and one when they succeed again, never one
// per failed scan. The switch in the preferences silences them; the run of
// failures is followed all the same, so switching on in the middle of one
// brings no stale message.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "names/name_book.h"
#include "watch/watch_report.h"

namespace umbra::ui {

class DesktopNotifications;
class Preferences;
class WatchSession;

class Notifier : public QObject {
  Q_OBJECT
 public:
  Notifier(const Preferences& preferences, DesktopNotifications& desktop, QObject* parent = nullptr);

  // Tells every report the session draws. `session` outlives the notifier.
  void Follow(const WatchSession& session);
  // Names to show beside numbers, and the numbers not to notify; none
  // until set. `book` outlives the notifier.
  void SetNames(const names::NameBook* book) { names_ = book; }

  // Tells what a report has for the user.
  void ShowReport(const WatchReport& report);

 private:
  void TellChanges(const std::vector<const EventLine*>& changes);
  void TellFailures(const WatchReport& report);

  // "张三（10001）", or the number alone where it has no name.
  QString Named(const EventLine& change) const;

  const Preferences& preferences_;
  DesktopNotifications& desktop_;
  const names::NameBook* names_ = nullptr;
  // The kinds of failure the last scan met; each is told once when it
  // starts and once when it clears.
  std::vector<EventLine::FailureKind> failing_;
};

// What a failure's notification says of it, and what the one after it says
// once that same kind of failure has cleared.
QString FailureSummary(EventLine::FailureKind kind);
QString RecoverySummary(EventLine::FailureKind kind);
// Why, in a sentence a person understands without the technical text.
QString FailureInPlainWords(EventLine::FailureCause cause);

}  // namespace umbra::ui
