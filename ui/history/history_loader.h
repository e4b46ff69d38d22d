#pragma once
// Reads the history folder for the history view on a thread of its own, so
// a folder of thousands of files never holds up the window or the watch:
// each load lists the folder, reads again only the files that changed, and
// summarises every number, then hands the result to the GUI thread.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

#include "history/history_folder.h"
#include "history/history_stats.h"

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

// What one load found: the histories, oldest files' objects kept where they
// did not change, and their rows, in the same order.
struct HistorySnapshot {
  std::vector<std::shared_ptr<const NumberHistory>> histories;
  std::vector<HistoryRow> rows;
  long long now = 0;  // the moment the rows were summarised at
  // What the load could not read: lines and files left out, and files
  // whose day and month order was guessed, to be told to the user.
  HistoryReadSummary unread;
};

class HistoryLoader : public QObject {
  Q_OBJECT
 public:
  explicit HistoryLoader(const QString& folder, QObject* parent = nullptr);
  ~HistoryLoader() override;

  // Asks for a load with the figures as of `now` (epoch seconds). A request
  // made while a load is under way is served once that one is done; several
  // such requests are served by one load.
  void Request(long long now);
  bool Loading() const { return loading_; }

 signals:
  void Loaded(std::shared_ptr<const umbra::ui::HistorySnapshot> snapshot);

 private:
  class Worker;

  void Finished(std::shared_ptr<const HistorySnapshot> snapshot);

  QThread thread_;
  Worker* worker_;
  bool loading_ = false;
  std::optional<long long> pending_;
};

}  // namespace umbra::ui
