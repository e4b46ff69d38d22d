#pragma once
// Reads the history folder for the history view on a thread of its own, so
// a folder of thousands of files never holds up the window or the watch:
// each load lists the folder, reads again only the files that changed, and
// summarises every number, then hands the result to the GUI thread.

#include <QByteArray>
#include <QSet>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

#include "history/history_folder.h"
#include "history/history_stats.h"
#include "history/time_span.h"
#include "history/watch_record.h"

namespace umbra::ui {

// One number's line in the view's table.
struct HistoryRow {
  QString number;
  // The number as the watch's lists hold it (GBK bytes); empty for a file
  // name the watch could not have written.
  QByteArray numberGbk;
  KnownState state = KnownState::Unknown;
  std::optional<long long> lastSeenOnline;  // epoch seconds
  long long lastRecorded = 0;               // epoch seconds of the last line
  long long onlineSecondsLastWeek = 0;
};

// This run's watch as its last report tells it: the numbers its lists hold
// (GBK bytes) have been watched without a break over `span`, which the
// watch record has only as of its last checkpoint.
struct LiveWatch {
  QSet<QByteArray> numbers;
  TimeSpan span;
};

// When a number was watched: what the folder's watch record says (none: the
// lines alone tell), and this run's watch where it listed the number.
WatchedSpans WatchedOf(const std::string& numberUtf8, const QByteArray& numberGbk, const WatchRecord* record,
                       const LiveWatch* live);

// What one load found: the histories, oldest files' objects kept where they
// did not change, and their rows, in the same order.
struct HistorySnapshot {
  std::vector<std::shared_ptr<const NumberHistory>> histories;
  std::vector<HistoryRow> rows;
  long long now = 0;  // the moment the rows were summarised at
  // What the load could not read: lines and files left out, and files
  // whose day and month order was guessed, to be told to the user.
  HistoryReadSummary unread;

  // When the numbers were watched, as the rows were summarised.
  std::shared_ptr<const WatchRecord> record;
  std::shared_ptr<const LiveWatch> live;

  WatchedSpans WatchedOf(std::size_t index) const;
};

class HistoryLoader : public QObject {
  Q_OBJECT
 public:
  explicit HistoryLoader(const QString& folder, QObject* parent = nullptr);
  ~HistoryLoader() override;

  // Asks for a load with the figures as of `now` (epoch seconds), counting
  // `live` as watched too. A request made while a load is under way is
  // served once that one is done; several such requests are served by one
  // load, the last one's.
  void Request(long long now, std::shared_ptr<const LiveWatch> live = nullptr);
  bool Loading() const { return loading_; }

 signals:
  void Loaded(std::shared_ptr<const umbra::ui::HistorySnapshot> snapshot);
  // A load under way has gone through this many of the folder's history
  // files; told a few times a second at most, and only for a load long
  // enough to be told.
  void Progress(qulonglong filesSeen);

 private:
  class Worker;

  void Finished(std::shared_ptr<const HistorySnapshot> snapshot);

  QThread thread_;
  Worker* worker_;
  bool loading_ = false;
  struct Pending {
    long long now = 0;
    std::shared_ptr<const LiveWatch> live;
  };
  std::optional<Pending> pending_;
};

}  // namespace umbra::ui
