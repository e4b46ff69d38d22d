#pragma once
// The history view: the numbers that have history files in the working
// directory, each with its state, when it was last seen online and its time
// online in the last seven days; for the chosen number a timeline of the
// last fourteen days and a weekday-by-hour heatmap; export of every number's
// sessions or changes to CSV. It only ever reads the history files.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ui/history/history_loader.h"
#include "watch/watch_report.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QShowEvent;
class QTableView;

namespace umbra::ui {

class HistoryHeatmap;
class HistoryTableModel;
class HistoryTimeline;
class NamesStore;
class Preferences;
class WatchSession;

class HistoryView : public QWidget {
  Q_OBJECT
 public:
  // Seconds since the epoch; the system clock unless a test says otherwise.
  using NowFunction = std::function<long long()>;

  // `preferences` (optional) remembers the export folder.
  explicit HistoryView(QString folder = QStringLiteral("."), Preferences* preferences = nullptr,
                       NowFunction now = {});

  // Reads the folder again, on the loader's thread; the chosen number stays
  // chosen while it has a history file. Loaded() says when it is shown.
  void Reload();
  // Chooses the number's row; false when it has no history file (as of the
  // last load).
  bool ChooseNumber(const QString& number);
  QString ChosenNumber() const;

  // Writes every listed number's sessions (or changes) as CSV to `path`,
  // replacing a file there whole, but never one the user made read-only.
  // Shows why in the error box and returns false when it cannot.
  bool ExportSessions(const QString& path);
  bool ExportEvents(const QString& path);

  // The names file behind the 备注 and 提醒 columns and the exports' name
  // column; none until set. `names` outlives the view.
  void SetNames(NamesStore* names);

  // A report of the watch: a number the last scan of this run with a reply
  // listed shows that scan's state, every other one what its history file
  // last recorded, as before any scan; after each scan a shown view reads
  // the folder again, since the history files have their new lines.
  void ShowReport(const WatchReport& report);
  // Every report the session draws, from its last listing on. `session`
  // outlives the view.
  void Follow(const WatchSession& session);

  // Brings the window to the front, and up to date with the number chosen
  // once the folder has been read, when it has a history file.
  void Present(const QString& number = {});

 signals:
  // A load of the folder is shown.
  void Loaded();

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  // Days in the timeline.
  static constexpr int kTimelineDays = 14;
  // The heatmap looks back no further than this.
  static constexpr int kHeatmapWeeks = 52;

 private:
  // The parts of the window, made once by the constructor.
  void MakeTable();
  void MakeCharts();
  QHBoxLayout* MakeButtonRow();
  // Keeps what the report tells of this run's watched time.
  void FollowWatchedTime(const WatchReport& report);
  // Shows the report's lists as what the numbers are now, for as long as
  // they may say so (WatchReport::ListsCurrentUntilMs); after that the
  // table says again what each file last recorded.
  void TakeListing(const WatchReport& report);
  void ForgetAgedListing();
  void Apply(std::shared_ptr<const HistorySnapshot> snapshot);
  void ShowChosen();
  int ChosenRow() const;
  void AskAndExport(bool sessions);
  bool Export(const QString& path, const std::string& csv);
  std::string NameOf(const std::string& numberUtf8) const;
  long long Now() const;
  long long NowMs() const;
  // `text` in the status line; nothing there shows the data folder.
  void ShowStatus(const QString& text);
  // Says what the last load could not read, where anything.
  void ShowUnread();
  // Under the chosen number's title: where its history has no watch
  // record, that its watched time is told from its lines, and how.
  void ShowRecordNote(const NumberHistory& history, const WatchedSpans& watched);
  // Shrinks the window to the screen's work area where it is larger, and
  // moves a window placed before back onto it.
  void FitIntoScreen();

  QString folder_;
  Preferences* preferences_;
  NamesStore* names_ = nullptr;
  NowFunction now_;
  HistoryLoader* loader_;
  std::shared_ptr<const HistorySnapshot> snapshot_;
  std::shared_ptr<const LiveWatch> live_;
  HistoryTableModel* model_;
  QTableView* table_;
  // Present's number, chosen once the load it asked for is shown.
  std::optional<QString> toChoose_;
  QLabel* title_;
  HistoryTimeline* timeline_;
  QLabel* heatmapTitle_;
  HistoryHeatmap* heatmap_;
  QScrollArea* chartsArea_;
  QLabel* status_;
  QLabel* unread_;
  QLabel* recordNote_;
  QPushButton* exportSessions_;
  QPushButton* exportEvents_;
  QTimer refresh_;
  // Ends the listing's time as the present one.
  QTimer listingAges_;
  std::optional<long long> listedUntilMs_;
};

}  // namespace umbra::ui
