#include "ui/history/history_table_model.h"

#include <QColor>

#include "base/local_epoch.h"

namespace umbra::ui {
namespace {

QString StateText(KnownState state) {
  switch (state) {
    case KnownState::Online: return QStringLiteral("在线");
    case KnownState::Offline: return QStringLiteral("离线");
    case KnownState::Unknown: break;
  }
  return QStringLiteral("—");
}

bool SameFigures(const HistoryRow& a, const HistoryRow& b) {
  return a.state == b.state && a.lastSeenOnline == b.lastSeenOnline &&
         a.lastRecorded == b.lastRecorded && a.onlineSecondsLastWeek == b.onlineSecondsLastWeek;
}

}  // namespace

QString OnlineDurationText(long long seconds) {
  const long long minutes = seconds / 60;
  if (minutes < 60) return QStringLiteral("%1分").arg(minutes);
  return QStringLiteral("%1小时%2分").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString MinuteText(long long epochSeconds) {
  const LocalDateTime at = LocalAtEpochSeconds(epochSeconds);
  return QStringLiteral("%1-%2-%3 %4:%5")
      .arg(at.year)
      .arg(at.month, 2, 10, QLatin1Char('0'))
      .arg(at.day, 2, 10, QLatin1Char('0'))
      .arg(at.hour, 2, 10, QLatin1Char('0'))
      .arg(at.minute, 2, 10, QLatin1Char('0'));
}

HistoryTableModel::HistoryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryTableModel::SetRows(std::vector<HistoryRow> rows) {
  const bool sameNumbers =
      rows.size() == rows_.size() &&
      std::equal(rows.begin(), rows.end(), rows_.begin(),
                 [](const HistoryRow& a, const HistoryRow& b) { return a.number == b.number; });
  if (!sameNumbers) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (SameFigures(rows[i], rows_[i])) continue;
    rows_[i] = std::move(rows[i]);
    const int row = static_cast<int>(i);
    emit dataChanged(index(row, kStateColumn), index(row, kLastWeekColumn));
  }
}

int HistoryTableModel::RowOf(const QString& number) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const HistoryRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::ForegroundRole && index.column() == kStateColumn && row.state == KnownState::Online) {
    return QColor(30, 130, 60);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kNumberColumn: return row.number;
    case kStateColumn: return StateText(row.state);
    case kLastSeenColumn:
      return row.state == KnownState::Online ? QStringLiteral("现在")
             : row.lastSeenOnline            ? MinuteText(*row.lastSeenOnline)
                                             : QStringLiteral("从未");
    case kLastWeekColumn: return OnlineDurationText(row.onlineSecondsLastWeek);
    default: return {};
  }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNumberColumn: return QStringLiteral("号码");
    case kStateColumn: return QStringLiteral("状态");
    case kLastSeenColumn: return QStringLiteral("最后在线");
    case kLastWeekColumn: return QStringLiteral("近7天在线");
    default: return {};
  }
}

}  // namespace umbra::ui
