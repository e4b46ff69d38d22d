#pragma once
// What the watch shows in the main window, retold for the tray icon, the
// desktop notifications and the history view. The window hands over every
// call the watch makes on it, on the GUI thread; a scan's calls may come in
// several runs, and once the window says all of them are made the scan is
// settled: how many numbers were online and offline, and whether it failed.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <string_view>

#include "ui/session/listed_numbers.h"
#include "watch/watch_ports.h"

namespace umbra::ui {

// One change line of the event log.
struct WatchChange {
  QString number;
  QByteArray numberGbk;  // the number's own bytes
  QString eventText;     // "在线!", "离线", "上线了!!!" or "隐身中!"
  QString dateTimeText;  // as the line starts
  bool online = false;   // state code "1"
};

// One kind of failure a scan met, with the first failure line of that kind
// as the event log shows it.
struct ScanFailure {
  EventLine::FailureKind kind = EventLine::FailureKind::EndpointError;
  QString line;
};

// A scan, once it has ended.
struct ScanOutcome {
  bool failed = false;
  QString error;         // a failed scan's message
  QString dateTimeText;  // a failed scan's failure line's; else when its reply came
  // The lists after the last scan that got a reply (a failed scan may leave
  // them as the one before left them).
  int online = 0;
  int offline = 0;
  QString listedAt;  // the date-time text of that reply; empty before any
  // The first few numbers of the online list (GBK bytes), in its order.
  QList<QByteArray> firstOnline;
  // Every number of the two lists.
  ListedNumbers listed;
  // Each kind of failure the scan met, once, in the order first met.
  QList<ScanFailure> failures;
};

class WatchActivity : public QObject {
  Q_OBJECT
 public:
  explicit WatchActivity(QObject* parent = nullptr);

  // From the window's view calls.
  void ListCleared(WatchList list);
  void NumberListed(WatchList list, std::string_view number);

  // How many of the online list's numbers a settled scan names.
  static constexpr int kFirstOnlineNamed = 5;
  void EventAppended(const EventLine& line);
  // Every change of the scan has been made in the window.
  void ScanApplied();

  int OnlineCount() const { return online_; }
  int OfflineCount() const { return offline_; }
  // The lists as the last settled scan left them; empty before any. A scan
  // under way does not count until it has settled.
  const ListedNumbers& Listed() const { return settledListed_; }

 signals:
  void ChangeSeen(const umbra::ui::WatchChange& change);
  void ScanSettled(const umbra::ui::ScanOutcome& outcome);
  // A message the watch had for the user while nobody was there to answer
  // a box (a watch started by itself): shown by whoever can, instead.
  void MessageWithoutWindow(const QString& text);

 private:
  void ScanPartSeen();
  void Settle();

  int online_ = 0;
  int offline_ = 0;
  QList<QByteArray> firstOnline_;
  // The lists as the scan under way fills them, and as the last settled one
  // left them.
  ListedNumbers listed_;
  ListedNumbers settledListed_;
  QString listedAt_;
  bool partsSeen_ = false;
  bool failedInThisScan_ = false;
  QString error_;
  QString failedAt_;
  QList<ScanFailure> failures_;
};

// The date-time text a change or failure line starts with.
QString DateTimeTextOf(const EventLine& line);

}  // namespace umbra::ui
