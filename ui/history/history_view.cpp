#include "ui/history/history_view.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWindow>
#include <QDesktopServices>
#include <QUrl>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "base/files.h"
#include "base/gbk.h"
#include "base/local_epoch.h"
#include "ui/history/history_heatmap.h"
#include "ui/history/history_legend.h"
#include "ui/history/history_table_model.h"
#include "ui/history/history_timeline.h"
#include "ui/form/message_box.h"
#include "ui/form/pictures.h"
#include "ui/desktop/desktop_apps.h"
#include "ui/desktop/names_store.h"
#include "ui/desktop/preferences.h"
#include "ui/session/watch_session.h"
#include "history/history_csv.h"
#include "history/number_presence.h"
#include "history/history_stats.h"
#include "history/watched_time.h"

namespace umbra::ui {

namespace {

// Spreadsheet programs that guess a file's encoding (Excel among them) read
// UTF-8 only with the byte-order mark; those that do not guess skip it.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

HistoryView::HistoryView(QString folder, Preferences* preferences, NowFunction now)
    : QWidget(nullptr), folder_(std::move(folder)), preferences_(preferences), now_(std::move(now)) {
  setObjectName(QStringLiteral("HistoryView"));
  setWindowTitle(QStringLiteral("历史记录"));
  setWindowIcon(ProgramIcon());

  loader_ = new HistoryLoader(folder_, this);
  MakeTable();
  MakeCharts();

  // The user moves the border between the table and the charts; neither
  // can be pushed out of sight.
  auto* panes = new QSplitter(Qt::Horizontal, this);
  panes->setObjectName(QStringLiteral("Panes"));
  panes->addWidget(table_);
  panes->addWidget(chartsArea_);
  panes->setChildrenCollapsible(false);
  // The table's six columns and the charts each take half.
  panes->setStretchFactor(0, 1);
  panes->setStretchFactor(1, 1);
  panes->setSizes({1, 1});

  unread_ = new QLabel(this);
  unread_->setObjectName(QStringLiteral("Unread"));
  unread_->setWordWrap(true);
  unread_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  unread_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panes, 1);
  layout->addWidget(unread_);
  layout->addLayout(MakeButtonRow());
  // As large as the view would like to be; once shown, no larger than the
  // screen.
  resize(1160, 640);

  connect(loader_, &HistoryLoader::Loaded, this, &HistoryView::Apply);
  // A first read of a large folder takes a while: the count shows it moves.
  connect(loader_, &HistoryLoader::Progress, this, [this](qulonglong filesSeen) {
    if (snapshot_ != nullptr) return;
    title_->setText(QStringLiteral("正在读取历史记录…（已读 %1 个文件）").arg(filesSeen));
  });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &HistoryView::ShowChosen);
  connect(model_, &HistoryTableModel::EditFailed, this, [](const QString& why) { MessageBox::ShowError(why); });
  // Time online grows while a number stays online: the figures follow.
  refresh_.setInterval(60 * 1000);
  connect(&refresh_, &QTimer::timeout, this, [this] {
    if (isVisible()) Reload();
  });
  refresh_.start();
  listingAges_.setSingleShot(true);
  listingAges_.setTimerType(Qt::PreciseTimer);
  connect(&listingAges_, &QTimer::timeout, this, &HistoryView::ForgetAgedListing);

  // What the window shows from its first frame: that it is reading, and
  // from where.
  ShowChosen();
  ShowStatus(QString());
  Reload();
}

void HistoryView::MakeTable() {
  model_ = new HistoryTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("NumberTable"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  // Rows of one height, and columns sized by their header and a typical
  // cell rather than by measuring every row: ten thousand rows cost the
  // view what the visible ones cost.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Only 备注 can be edited (the model says which cells), and 提醒 is a
  // check box.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  const QFontMetrics metrics = table_->fontMetrics();
  const auto fit = [this, &metrics](int column, const QString& typical, int room) {
    table_->setColumnWidth(column, metrics.horizontalAdvance(typical) + room);
  };
  fit(HistoryTableModel::kNumberColumn, QStringLiteral("0000000000"), 16);
  fit(HistoryTableModel::kNameColumn, QStringLiteral("备注备注"), 16);
  fit(HistoryTableModel::kLastWeekColumn, QStringLiteral("100小时00分"), 16);
  fit(HistoryTableModel::kNotifyColumn, QStringLiteral("提醒"), 24);
  fit(HistoryTableModel::kStateColumn, QStringLiteral("最后记录：离线"), 16);
  fit(HistoryTableModel::kLastSeenColumn, QStringLiteral("2026-12-12 08:41"), 16);
  // The names take what room is left.
  table_->horizontalHeader()->setSectionResizeMode(HistoryTableModel::kNameColumn, QHeaderView::Stretch);
  // The number, its name and its state at least; the other columns scroll.
  table_->setMinimumWidth(table_->columnWidth(HistoryTableModel::kNumberColumn) +
                          table_->columnWidth(HistoryTableModel::kNameColumn) +
                          table_->columnWidth(HistoryTableModel::kStateColumn) + 24);
}

void HistoryView::MakeCharts() {
  title_ = Heading(QString(), this);
  title_->setObjectName(QStringLiteral("ChosenTitle"));
  title_->setWordWrap(true);
  recordNote_ = new QLabel(this);
  recordNote_->setObjectName(QStringLiteral("RecordNote"));
  recordNote_->setWordWrap(true);
  recordNote_->setForegroundRole(QPalette::PlaceholderText);
  recordNote_->hide();
  timeline_ = new HistoryTimeline(this);
  heatmapTitle_ = Heading(QString(), this);
  heatmapTitle_->setWordWrap(true);
  heatmap_ = new HistoryHeatmap(this);

  // The charts' column: the charts never narrower than they can be read,
  // and the column scrolls where the window is smaller than they are.
  auto* charts = new QWidget;
  charts->setObjectName(QStringLiteral("Charts"));
  auto* details = new QVBoxLayout(charts);
  details->addWidget(title_);
  details->addWidget(recordNote_);
  auto* timelineTitle =
      new QLabel(QStringLiteral("最近%1天（横轴为0至24时，绿色为在线）").arg(kTimelineDays), charts);
  timelineTitle->setWordWrap(true);
  details->addWidget(timelineTitle);
  details->addWidget(timeline_);
  details->addSpacing(8);
  details->addWidget(heatmapTitle_);
  details->addWidget(heatmap_);
  details->addWidget(new HistoryLegend(charts));
  details->addStretch(1);
  chartsArea_ = new QScrollArea(this);
  chartsArea_->setObjectName(QStringLiteral("ChartsArea"));
  chartsArea_->setFrameShape(QFrame::NoFrame);
  chartsArea_->setWidgetResizable(true);
  chartsArea_->setWidget(charts);
  // Room for the charts and a scroll bar beside them: every hour of the day
  // in sight without scrolling sideways.
  chartsArea_->setMinimumWidth(charts->minimumSizeHint().width() +
                               chartsArea_->verticalScrollBar()->sizeHint().width());
}

QHBoxLayout* HistoryView::MakeButtonRow() {
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long path in it never widens the window past the screen nor takes
  // the buttons' room; the tooltip has it whole.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  const auto button = [this](const QString& text, const char* name) {
    auto* made = new QPushButton(text, this);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  QPushButton* reload = button(QStringLiteral("刷新"), "Reload");
  QPushButton* openFolder = button(QStringLiteral("打开文件夹"), "OpenFolder");
  openFolder->setToolTip(QStringLiteral("在文件管理器中打开历史记录所在的文件夹"));
  exportSessions_ = button(QStringLiteral("导出在线时段…"), "ExportSessions");
  exportEvents_ = button(QStringLiteral("导出状态变化…"), "ExportEvents");
  connect(reload, &QPushButton::clicked, this, &HistoryView::Reload);
  connect(openFolder, &QPushButton::clicked, this, [this] { OpenFolderOrSayWhere(this, folder_); });
  connect(exportSessions_, &QPushButton::clicked, this, [this] { AskAndExport(true); });
  connect(exportEvents_, &QPushButton::clicked, this, [this] { AskAndExport(false); });

  auto* row = new QHBoxLayout;
  row->addWidget(status_, 1);
  row->addWidget(reload);
  row->addWidget(openFolder);
  row->addWidget(exportSessions_);
  row->addWidget(exportEvents_);
  return row;
}

long long HistoryView::Now() const {
  return now_ ? now_() : static_cast<long long>(std::time(nullptr));
}

long long HistoryView::NowMs() const { return now_ ? now_() * 1000 : QDateTime::currentMSecsSinceEpoch(); }

void HistoryView::Reload() { loader_->Request(Now(), live_); }

void HistoryView::FollowWatchedTime(const WatchReport& report) {
  if (report.lists && report.watched) {
    // The watch record has this run's watching as of its last checkpoint,
    // some minutes back; the report has it up to this scan.
    auto live = std::make_shared<LiveWatch>();
    const ListedNumbers listed = ListedNumbers::Of(*report.lists);
    live->numbers = listed.online;
    live->numbers.unite(listed.offline);
    live->span = *report.watched;
    live_ = std::move(live);
  } else if (report.scanned && !report.lists) {
    // A failed scan ended it; the record has its end.
    live_.reset();
  }
}

void HistoryView::TakeListing(const WatchReport& report) {
  listedUntilMs_ = report.ListsCurrentUntilMs();
  const long long left = *listedUntilMs_ - NowMs();
  if (left <= 0) {
    ForgetAgedListing();
    return;
  }
  model_->SetListed(ListedNumbers::Of(*report.lists));
  listingAges_.start(std::chrono::milliseconds(left));
}

void HistoryView::ForgetAgedListing() {
  if (!listedUntilMs_ || NowMs() < *listedUntilMs_) return;
  listedUntilMs_.reset();
  listingAges_.stop();
  model_->SetListed({});
}

void HistoryView::ShowReport(const WatchReport& report) {
  if (report.lists) TakeListing(report);
  FollowWatchedTime(report);
  if (report.scanned && isVisible()) Reload();
}

void HistoryView::Follow(const WatchSession& session) {
  if (const std::shared_ptr<const WatchReport> listing = session.LastListing()) {
    TakeListing(*listing);
    FollowWatchedTime(*listing);
  }
  connect(&session, &WatchSession::ReportDrawn, this,
          [this](const std::shared_ptr<const WatchReport>& report) { ShowReport(*report); });
}

void HistoryView::ShowStatus(const QString& text) {
  const QString shown =
      text.isEmpty() ? QStringLiteral("数据文件夹：%1").arg(QDir::toNativeSeparators(QDir(folder_).absolutePath()))
                     : text;
  status_->setText(shown);
  status_->setToolTip(shown);
}

void HistoryView::ShowUnread() {
  const HistoryReadSummary& unread = snapshot_->unread;
  if (unread.Clean()) {
    unread_->hide();
    return;
  }
  QStringList parts;
  QStringList which;
  // The tooltip names the first files of each kind; a folder of thousands
  // of damaged files would make a tooltip no screen holds.
  constexpr std::size_t kNamed = 20;
  const auto name = [&which](const std::string& path, const QString& what) {
    which.push_back(QStringLiteral("%1：%2").arg(QString::fromStdString(path), what));
  };
  if (!unread.unreadableLines.empty()) {
    parts.push_back(QStringLiteral("%1 个文件中有 %2 行无法识别")
                        .arg(unread.unreadableLines.size())
                        .arg(unread.UnreadableLineCount()));
    for (std::size_t i = 0; i < unread.unreadableLines.size() && i < kNamed; ++i) {
      name(unread.unreadableLines[i].path, QStringLiteral("%1 行无法识别").arg(unread.unreadableLines[i].lines));
    }
  }
  if (!unread.unreadableFiles.empty()) {
    parts.push_back(QStringLiteral("%1 个文件无法读取").arg(unread.unreadableFiles.size()));
    for (std::size_t i = 0; i < unread.unreadableFiles.size() && i < kNamed; ++i) {
      name(unread.unreadableFiles[i].path,
           QStringLiteral("无法读取（%1）").arg(QString::fromStdString(unread.unreadableFiles[i].reason)));
    }
  }
  if (!unread.dayMonthUndecided.empty()) {
    parts.push_back(QStringLiteral("%1 个文件的日期无法确定日、月的先后，按当前区域设置理解")
                        .arg(unread.dayMonthUndecided.size()));
    for (std::size_t i = 0; i < unread.dayMonthUndecided.size() && i < kNamed; ++i) {
      name(unread.dayMonthUndecided[i], QStringLiteral("日、月的先后无法确定"));
    }
  }
  // Lines and files not read are left out of the figures; a guessed order
  // is read, as the guess says.
  QString text = QStringLiteral("注意：");
  if (!unread.unreadableLines.empty() || !unread.unreadableFiles.empty()) {
    text += parts.mid(0, parts.size() - (unread.dayMonthUndecided.empty() ? 0 : 1)).join(QStringLiteral("，")) +
            QStringLiteral("，没有计入统计和导出。");
  }
  if (!unread.dayMonthUndecided.empty()) text += parts.back() + QStringLiteral("。");
  unread_->setText(text);
  unread_->setToolTip(which.join(QLatin1Char('\n')));
  unread_->show();
}

void HistoryView::ShowRecordNote(const NumberHistory& history, const WatchedSpans& watched) {
  const long long firstLine = history.log.events.front().epochSeconds;
  if (watched.recordSince && *watched.recordSince <= firstLine) {
    recordNote_->hide();
    return;
  }
  const QString which = watched.recordSince
                            ? QStringLiteral("%1 之前的历史没有查询记录。").arg(MinuteText(*watched.recordSince))
                            : QStringLiteral("这个号码的历史没有查询记录。");
  recordNote_->setText(which + QString::fromUtf8(kUnrecordedTimeRule));
  recordNote_->show();
}

void HistoryView::showEvent(QShowEvent* event) {
  FitIntoScreen();
  QWidget::showEvent(event);
}

void HistoryView::FitIntoScreen() {
  // The frame is known once the window has one; until then the window
  // manager keeps a new window's frame on the screen as it places it.
  if (screen() == nullptr) return;  // no screen at all: nothing to fit
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QRect room = screen()->availableGeometry().marginsRemoved(frame);
  QRect wanted = geometry();
  wanted.setSize(wanted.size().boundedTo(room.size()));
  if (testAttribute(Qt::WA_Moved)) {
    wanted.moveRight(std::min(wanted.right(), room.right()));
    wanted.moveBottom(std::min(wanted.bottom(), room.bottom()));
    wanted.moveLeft(std::max(wanted.left(), room.left()));
    wanted.moveTop(std::max(wanted.top(), room.top()));
    setGeometry(wanted);
  } else {
    resize(wanted.size());
  }
}

void HistoryView::Apply(std::shared_ptr<const HistorySnapshot> snapshot) {
  // The listing's timer may lag a clock that jumped; each load checks too.
  ForgetAgedListing();
  const QString chosen = ChosenNumber();
  snapshot_ = std::move(snapshot);
  {
    const QSignalBlocker quiet(table_->selectionModel());
    model_->SetRows(snapshot_->rows);
  }
  if (toChoose_) {
    const QString wanted = *std::exchange(toChoose_, std::nullopt);
    if (!ChooseNumber(wanted)) {
      ShowStatus(QStringLiteral("%1 还没有历史记录").arg(wanted));
      if (!ChooseNumber(chosen) && model_->rowCount() > 0) table_->selectRow(0);
    }
  } else if (!ChooseNumber(chosen) && model_->rowCount() > 0) {
    table_->selectRow(0);
  }
  // Nothing listed, nothing to export.
  const bool any = !snapshot_->histories.empty();
  exportSessions_->setEnabled(any);
  exportEvents_->setEnabled(any);
  ShowUnread();
  ShowChosen();
  emit Loaded();
}

bool HistoryView::ChooseNumber(const QString& number) {
  const int row = number.isEmpty() ? -1 : model_->RowOf(number);
  if (row < 0) return false;
  {
    const QSignalBlocker quiet(table_->selectionModel());
    table_->selectRow(row);
  }
  table_->scrollTo(model_->index(row, HistoryTableModel::kNumberColumn));
  ShowChosen();
  return true;
}

int HistoryView::ChosenRow() const {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.isEmpty() || snapshot_ == nullptr) return -1;
  const int row = selected.front().row();
  return row < static_cast<int>(snapshot_->histories.size()) ? row : -1;
}

QString HistoryView::ChosenNumber() const {
  const int row = ChosenRow();
  return row < 0 ? QString() : model_->Rows()[static_cast<std::size_t>(row)].number;
}

void HistoryView::ShowChosen() {
  const int row = ChosenRow();
  if (row < 0) {
    const bool none = snapshot_ == nullptr || snapshot_->histories.empty();
    title_->setText(snapshot_ == nullptr ? QStringLiteral("正在读取历史记录…")
                    : none               ? QStringLiteral("工作目录中还没有历史记录。在主窗口点击“查询”，"
                                                          "号码的每次状态变化都会记在这里。")
                                         : QStringLiteral("请选择一个号码"));
    heatmapTitle_->setText(QStringLiteral("每周在线分布"));
    timeline_->SetDays({});
    heatmap_->SetGrid({});
    setWindowTitle(QStringLiteral("历史记录"));
    recordNote_->hide();
    return;
  }
  const NumberHistory& history = *snapshot_->histories[static_cast<std::size_t>(row)];
  const long long now = snapshot_->now;
  const WatchedSpans watched = snapshot_->WatchedOf(static_cast<std::size_t>(row));
  const NumberPresence presence = PresenceOf(history.log.events, watched);
  // The number with its name, where the names file gives it one.
  const QString number = QString::fromUtf8(history.number);
  const QString name = names_ != nullptr ? names_->NameOf(number) : QString();
  const QString named = name.isEmpty() ? number : QStringLiteral("%1（%2）").arg(number, name);
  // A space between digits and Chinese, none after the closing bracket.
  QString title = name.isEmpty() ? QStringLiteral("%1 的历史记录").arg(number)
                                 : QStringLiteral("%1（%2）的历史记录").arg(number, name);
  if (!history.log.skippedLines.empty()) {
    title += QStringLiteral("（%1 行无法识别，已跳过）").arg(history.log.skippedLines.size());
  }
  title_->setText(title);
  setWindowTitle(QStringLiteral("历史记录 - %1").arg(named));
  ShowRecordNote(history, watched);
  timeline_->SetDays(Timeline(presence, now, kTimelineDays));

  const long long firstSeen = history.log.events.front().epochSeconds;
  const long long from = std::max(firstSeen, now - kHeatmapWeeks * 7 * kSecondsPerDay);
  heatmapTitle_->setText(QStringLiteral("每周在线分布（%1 起，绿色越深在线越多）")
                             .arg(MinuteText(from).left(10)));
  heatmap_->SetGrid(WeekHourOnline(presence, from, now));
}

void HistoryView::Present(const QString& number) {
  // The number is chosen at once where the last load has it, and again
  // once the load asked for now is shown.
  if (!number.isNull()) {
    ChooseNumber(number);
    toChoose_ = number;
  }
  Reload();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void HistoryView::AskAndExport(bool sessions) {
  QString folder = preferences_ != nullptr ? preferences_->ExportFolder() : QString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir(folder_).absolutePath();
  const QString name = sessions ? QStringLiteral("umbrascope-sessions.csv") : QStringLiteral("umbrascope-events.csv");
  const QString path = QFileDialog::getSaveFileName(
      this, sessions ? QStringLiteral("导出在线时段") : QStringLiteral("导出状态变化"),
      QDir(folder).filePath(name), QStringLiteral("CSV 文件 (*.csv)"));
  if (path.isEmpty()) return;
  if (preferences_ != nullptr) preferences_->SetExportFolder(QFileInfo(path).absolutePath());
  if (sessions) {
    ExportSessions(path);
  } else {
    ExportEvents(path);
  }
}

bool HistoryView::ExportSessions(const QString& path) {
  // With the names file, a name column follows the number.
  std::string csv = SessionsCsvHeader(names_ != nullptr ? CsvColumns::NumberAndName : CsvColumns::Number,
                                      CsvHeading::Chinese);
  if (snapshot_ != nullptr) {
    for (std::size_t i = 0; i < snapshot_->histories.size(); ++i) {
      const auto& history = snapshot_->histories[i];
      const std::vector<OnlineSession> sessions = PresenceOf(history->log.events, snapshot_->WatchedOf(i)).sessions;
      csv += names_ != nullptr ? SessionsCsvRows(history->number, NameOf(history->number), sessions)
                               : SessionsCsvRows(history->number, sessions);
    }
  }
  return Export(path, csv);
}

bool HistoryView::ExportEvents(const QString& path) {
  std::string csv = EventsCsvHeader(names_ != nullptr ? CsvColumns::NumberAndName : CsvColumns::Number,
                                    CsvHeading::Chinese);
  if (snapshot_ != nullptr) {
    for (const auto& history : snapshot_->histories) {
      csv += names_ != nullptr ? EventsCsvRows(history->number, NameOf(history->number), history->log.events)
                               : EventsCsvRows(history->number, history->log.events);
    }
  }
  return Export(path, csv);
}

std::string HistoryView::NameOf(const std::string& numberUtf8) const {
  return names_->NameOf(QString::fromStdString(numberUtf8)).toStdString();
}

void HistoryView::SetNames(NamesStore* names) {
  names_ = names;
  model_->SetNames(names);
  // The heading and the caption name the chosen number.
  connect(names_, &NamesStore::Changed, this, &HistoryView::ShowChosen);
  ShowChosen();
}

bool HistoryView::Export(const QString& path, const std::string& csv) {
  const QFileInfo target(path);
  QString failure;
  if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner)) {
    failure = QStringLiteral("文件是只读的，没有覆盖。");
  } else {
    try {
      ReplaceFileWhole(QFile::encodeName(path).toStdString(), kUtf8ByteOrderMark + csv);
    } catch (const FileError& error) {
      // The core's messages are GBK, whatever the locale.
      failure = QString::fromStdString(GbkToUtf8(error.what()));
    }
  }
  if (!failure.isEmpty()) {
    ShowStatus(QString());
    MessageBox::ShowError(QStringLiteral("无法导出到 %1：%2").arg(QDir::toNativeSeparators(path), failure));
    return false;
  }
  QString done = QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path));
  // What could not be read is not in the file either, and the status says so.
  if (snapshot_ != nullptr && !snapshot_->unread.Clean()) {
    const HistoryReadSummary& unread = snapshot_->unread;
    QStringList left;
    if (!unread.unreadableLines.empty()) left.push_back(QStringLiteral("%1 行无法识别").arg(unread.UnreadableLineCount()));
    if (!unread.unreadableFiles.empty()) {
      left.push_back(QStringLiteral("%1 个文件无法读取").arg(unread.unreadableFiles.size()));
    }
    if (!left.isEmpty()) done += QStringLiteral("（未导出：%1）").arg(left.join(QStringLiteral("，")));
  }
  ShowStatus(done);
  return true;
}

}  // namespace umbra::ui
