#pragma once
// The history view's table of numbers as a model over the loader's rows: a
// load that changes a few files repaints those rows only, and one of ten
// thousand numbers costs the view no more than the rows it shows.

#include <QAbstractTableModel>
#include <vector>

#include "ui/history/history_loader.h"

namespace umbra::ui {

class HistoryTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kNumberColumn, kStateColumn, kLastSeenColumn, kLastWeekColumn, kColumnCount };

  explicit HistoryTableModel(QObject* parent = nullptr);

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

 private:
  std::vector<HistoryRow> rows_;
};

// "3小时05分", "12分", "0分"
QString OnlineDurationText(long long seconds);
// "2026-12-12 08:41"
QString MinuteText(long long epochSeconds);

}  // namespace umbra::ui
