#pragma once
// The history view's table of numbers as a model over the loader's rows: a
// load that changes a few files repaints those rows only, and one of ten
// thousand numbers costs the view no more than the rows it shows.

#include <QAbstractTableModel>
#include <vector>

#include "ui/desktop/names_store.h"
#include "ui/history/history_loader.h"

namespace umbra::ui {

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
  std::vector<HistoryRow> rows_;
  NamesStore* names_ = nullptr;
};

// "3小时05分", "12分", "0分"
QString OnlineDurationText(long long seconds);
// "2026-12-12 08:41"
QString MinuteText(long long epochSeconds);

}  // namespace umbra::ui
