#pragma once
// The history view's table of numbers as a model over the loader's rows: a
// load that changes a few files repaints those rows only, and one of ten
// thousand numbers costs the view no more than the rows it shows.
//
// A history file tells what a number was when its last line was written,
// which may be days ago or another run's: a number's state is called its
// present one only once a scan of this run has listed it. Until then the
// state column says what was last recorded, and when.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QSet>
#include <optional>
#include <vector>

#include "ui/desktop/names_store.h"
#include "ui/history/history_loader.h"
#include "watch/watch_report.h"

namespace umbra::ui {

// The numbers a scan listed as online and as offline, as the lists hold
// them (GBK bytes).
struct ListedNumbers {
  QSet<QByteArray> online;
  QSet<QByteArray> offline;

  static ListedNumbers Of(const ScanLists& lists);
};

class HistoryTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    kNumberColumn,
    kNameColumn,  // 备注: the name from the names file, edited in place
    kStateColumn,
    kLastSeenColumn,
    kLastWeekColumn,
    kNotifyColumn,  // 提醒: a check box, whether the number's changes are notified
    kColumnCount
  };

  explicit HistoryTableModel(QObject* parent = nullptr);

  // The names file behind the 备注 and 提醒 columns, which can be edited
  // once it is set; `names` outlives the model.
  void SetNames(NamesStore* names);

  // The rows of a new load. Where the numbers are those already shown, in
  // the same order, only the rows whose figures changed are reported.
  void SetRows(std::vector<HistoryRow> rows);
  const std::vector<HistoryRow>& Rows() const { return rows_; }
  // The row of `number`, or -1.
  int RowOf(const QString& number) const;

  // The numbers the last settled scan of this run listed; none until set.
  void SetListed(ListedNumbers listed);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // An edit could not be saved, and why, for the user.
  void EditFailed(const QString& why);

 private:
  // The state and last-seen cells.
  QVariant PresenceData(const HistoryRow& row, Column column, int role) const;
  // What a scan of this run says of the row's number, if it listed it.
  std::optional<KnownState> ListedState(const HistoryRow& row) const;

  std::vector<HistoryRow> rows_;
  NamesStore* names_ = nullptr;
  ListedNumbers listed_;
};

// "3小时05分", "12分", "0分"
QString OnlineDurationText(long long seconds);
// "2026-12-12 08:41"
QString MinuteText(long long epochSeconds);

}  // namespace umbra::ui
