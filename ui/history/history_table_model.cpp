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

// "在线" and "现在" once a scan of this run has said so; what was last
// recorded is grey.
const QColor kOnlineNow(30, 130, 60);
const QColor kLastRecorded(128, 128, 128);

QString LastSeenText(const HistoryRow& row) {
  return row.lastSeenOnline ? MinuteText(*row.lastSeenOnline) : QStringLiteral("从未");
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

void HistoryTableModel::SetNames(NamesStore* names) {
  names_ = names;
  // A saved edit may change any number's name (the file is read back): the
  // two columns are asked again, the others stay.
  connect(names_, &NamesStore::Changed, this, [this] {
    if (rows_.empty()) return;
    const int last = static_cast<int>(rows_.size()) - 1;
    emit dataChanged(index(0, kNameColumn), index(last, kNameColumn));
    emit dataChanged(index(0, kNotifyColumn), index(last, kNotifyColumn));
  });
  if (!rows_.empty()) {
    const int last = static_cast<int>(rows_.size()) - 1;
    emit dataChanged(index(0, 0), index(last, kColumnCount - 1));
  }
}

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
  if (index.column() == kNotifyColumn) {
    if (role != Qt::CheckStateRole) return {};
    return names_ == nullptr || names_->Notifies(row.number) ? Qt::Checked : Qt::Unchecked;
  }
  if (index.column() == kNameColumn && (role == Qt::DisplayRole || role == Qt::EditRole)) {
    return names_ == nullptr ? QString() : names_->NameOf(row.number);
  }
  // The column is narrow and a name may be long: the tooltip has it whole.
  if (index.column() == kNameColumn && role == Qt::ToolTipRole) {
    const QString name = names_ == nullptr ? QString() : names_->NameOf(row.number);
    return name.isEmpty() ? QVariant() : QVariant(name);
  }
  if (index.column() == kStateColumn || index.column() == kLastSeenColumn) {
    return PresenceData(row, static_cast<Column>(index.column()), role);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kNumberColumn: return row.number;
    case kLastWeekColumn: return OnlineDurationText(row.onlineSecondsLastWeek);
    default: return {};
  }
}

QVariant HistoryTableModel::PresenceData(const HistoryRow& row, Column column, int role) const {
  if (const std::optional<KnownState> listed = ListedState(row)) {
    const bool online = *listed == KnownState::Online;
    if (role == Qt::ForegroundRole && online) return kOnlineNow;
    if (role != Qt::DisplayRole) return {};
    if (column == kStateColumn) return StateText(*listed);
    return online ? QStringLiteral("现在") : LastSeenText(row);
  }
  if (row.state == KnownState::Unknown) {
    if (role != Qt::DisplayRole) return {};
    return column == kStateColumn ? StateText(row.state) : LastSeenText(row);
  }
  // Only the history file speaks for the number: what it says is as old as
  // its last line.
  const bool recordedOnline = row.state == KnownState::Online;
  const bool fromLastRecord = column == kStateColumn || recordedOnline;
  switch (role) {
    case Qt::DisplayRole:
      if (column == kStateColumn) return QStringLiteral("最后记录：%1").arg(StateText(row.state));
      return recordedOnline ? MinuteText(row.lastRecorded) : LastSeenText(row);
    case Qt::ForegroundRole:
      return fromLastRecord ? QVariant(kLastRecorded) : QVariant();
    case Qt::ToolTipRole:
      if (!fromLastRecord) return {};
      return column == kStateColumn
                 ? QStringLiteral("本次运行的查询还没有列出这个号码：这是历史文件最后一条记录（%1）时的状态")
                       .arg(MinuteText(row.lastRecorded))
                 : QStringLiteral("历史文件最后一条记录的时间，那时在线；现在是否在线，要等本次运行的查询");
    default:
      return {};
  }
}

std::optional<KnownState> HistoryTableModel::ListedState(const HistoryRow& row) const {
  if (row.numberGbk.isEmpty()) return std::nullopt;
  if (listed_.online.contains(row.numberGbk)) return KnownState::Online;
  if (listed_.offline.contains(row.numberGbk)) return KnownState::Offline;
  return std::nullopt;
}

ListedNumbers ListedNumbers::Of(const ScanLists& lists) {
  ListedNumbers listed;
  const auto take = [](QSet<QByteArray>& set, const NumberList& numbers) {
    set.reserve(static_cast<qsizetype>(numbers.size()));
    numbers.ForEach([&set](std::string_view number) {
      set.insert(QByteArray(number.data(), static_cast<qsizetype>(number.size())));
    });
  };
  take(listed.online, lists.online);
  take(listed.offline, lists.offline);
  return listed;
}

void HistoryTableModel::SetListed(ListedNumbers listed) {
  listed_ = std::move(listed);
  if (rows_.empty()) return;
  // Only the rows in sight are asked again.
  emit dataChanged(index(0, kStateColumn), index(static_cast<int>(rows_.size()) - 1, kLastSeenColumn));
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNumberColumn: return QStringLiteral("号码");
    case kNameColumn: return QStringLiteral("备注");
    case kStateColumn: return QStringLiteral("状态");
    case kLastSeenColumn: return QStringLiteral("最后在线");
    case kLastWeekColumn: return QStringLiteral("近7天在线");
    case kNotifyColumn: return QStringLiteral("提醒");
    default: return {};
  }
}

Qt::ItemFlags HistoryTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (!index.isValid() || names_ == nullptr) return flags;
  if (index.column() == kNameColumn) flags |= Qt::ItemIsEditable;
  if (index.column() == kNotifyColumn) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool HistoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || names_ == nullptr || index.row() >= static_cast<int>(rows_.size())) return false;
  const QString& number = rows_[static_cast<std::size_t>(index.row())].number;
  QString problem;
  if (index.column() == kNameColumn && role == Qt::EditRole) {
    const QString name = value.toString().trimmed();
    if (name == names_->NameOf(number)) return true;
    problem = names_->SaveName(number, name);
  } else if (index.column() == kNotifyColumn && role == Qt::CheckStateRole) {
    problem = names_->SaveNotify(number, value.value<Qt::CheckState>() == Qt::Checked);
  } else {
    return false;
  }
  if (!problem.isEmpty()) {
    emit EditFailed(problem);
    return false;
  }
  return true;
}

}  // namespace umbra::ui
