// The history view over a folder of history files, offscreen, at a fixed
// moment: the numbers with their states, the chosen number's timeline and
// heatmap, a reload after a new line, and the CSV export.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <optional>

#include "base/gbk.h"
#include "base/local_epoch.h"
#include "history/watch_record.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "ui/history/history_heatmap.h"
#include "history/watched_time.h"
#include "ui/history/history_legend.h"
#include "ui/history/history_timeline.h"
#include "ui/desktop/names_store.h"
#include "ui/history/history_table_model.h"
#include "ui/history/history_view.h"

using umbra::test::Find;

namespace {

long long At(int year, int month, int day, int hour = 0, int minute = 0) {
  return umbra::LocalToEpochSeconds(umbra::LocalDateTime{year, month, day, hour, minute, 0});
}

// History lines as the program writes them (given here in UTF-8).
void WriteHistory(const char* file, const std::string& lines) {
  umbra::test::WriteFileBytes(file, umbra::Utf8ToGbk(lines));
}

// When the numbers were watched, as the watch records it: each from its
// first line (10001 up to `until10001`, 888 up to now, 10002 until its last
// line).
void WriteWatchRecord(long long now, long long until10001) {
  std::string record = umbra::WatchRecordHeaderLine(At(2026, 11, 1));
  const auto watched = [&record](std::vector<std::string> numbers, long long from, long long to) {
    const umbra::WatchedSet set = umbra::MakeWatchedSet(std::move(numbers));
    record += umbra::WatchedSetLine(set) + umbra::WatchedSpanLine(set.id, from, to);
  };
  watched({"10001"}, At(2026, 12, 9, 20), until10001);
  watched({"10002"}, At(2026, 11, 20, 8), At(2026, 12, 6));
  watched({"888", "你好"}, At(2026, 12, 10, 8), now);
  umbra::test::WriteFileBytes(umbra::kWatchRecordFileName, record);
}

QString Text(const QRect& rect) {
  return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

QStringList Row(QTableView& table, int row) {
  QStringList cells;
  const QAbstractItemModel& model = *table.model();
  for (int column = 0; column < model.columnCount(); ++column) {
    cells.push_back(model.index(row, column).data().toString());
  }
  return cells;
}

}  // namespace

class HistoryViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    zone_.emplace(umbra::test::kChinaTime);
    program_.emplace();
    // Friday 2026-12-11, noon.
    now_ = At(2026, 12, 11, 12);
    WriteHistory("10001.txt",
                 "2026/12/9 20:00:00-----在线!\r\n2026/12/9 22:30:00-----隐身中!\r\n"
                 "2026/12/10 23:00:00-----上线了!!!\r\n2026/12/11 1:00:00-----隐身中!\r\n"
                 "2026/12/11 9:00:00-----上线了!!!\r\n");
    // The older Chinese form, a line that is none, midnight as the date alone.
    WriteHistory("10002.txt",
                 "2026年11月20日 08时00分00秒-----在线!\r\n2026年11月20日 10时00分00秒-----隐身中!\r\n"
                 "someone typed here\r\n2026/12/5 9:00:00-----上线了!!!\r\n2026/12/6-----隐身中!");
    WriteHistory("888.txt", "2026/12/10 8:00:00-----离线\r\n");
    WriteWatchRecord(now_, now_);
    WriteHistory("notes.txt", "not a history file\r\n");
    std::filesystem::create_directory("folder.txt");
  }
  void cleanup() {
    view_.reset();
    program_.reset();
    zone_.reset();
  }

  void listsTheNumbersWithHistoryFilesAndTheirStates() {
    Open();
    QTableView& table = Table();
    QCOMPARE(table.model()->rowCount(), 3);
    // 备注 and 提醒 stay empty and checked without a names file. No scan
    // has said where a number stands: the states are the files' last ones,
    // and an online number was last seen at its file's last line.
    QCOMPARE(Row(table, 0), (QStringList{"888", "", "最后记录：离线", "从未", "0分", ""}));
    QCOMPARE(Row(table, 1), (QStringList{"10001", "", "最后记录：在线", "2026-12-11 09:00", "7小时30分", ""}));
    QCOMPARE(Row(table, 2), (QStringList{"10002", "", "最后记录：离线", "2026-12-06 00:00", "15小时00分", ""}));
  }

  // A history file says what its number was at its last line, maybe days
  // ago or in another run: a state is the present one only while the last
  // settled scan of this run lists the number.
  void stateIsThePresentOneOnlyWhileAScanOfThisRunListsTheNumber() {
    WriteHistory("你好.txt", "2026/12/10 8:00:00-----上线了!!!\r\n");
    Open();

    struct Scan {
      const char* what;
      bool replied;                                // false: the scan failed, the lists stand
      std::vector<std::string> online, offline;    // the lists (UTF-8 here)
      std::string line10001;                       // a history line the scan writes
      std::vector<QStringList> rows;               // state and last seen, row by row
      long long secondsLater = 0;                  // the clock moves on by this before the scan
    };
    const QStringList never{"最后记录：离线", "从未"};
    const QStringList lastOf10001{"最后记录：在线", "2026-12-11 09:00"};
    const QStringList lastOf10002{"最后记录：离线", "2026-12-06 00:00"};
    const QStringList lastOfNiHao{"最后记录：在线", "2026-12-10 08:00"};
    const QStringList onlineNow{"在线", "现在"};
    const std::vector<Scan> scans = {
        {"before any scan", false, {}, {}, {}, {never, lastOf10001, lastOf10002, lastOfNiHao}},
        {"listed online, whatever the file says last", true, {"10001", "888", "你好"}, {"10002"}, {},
         {onlineNow, onlineNow, {"离线", "2026-12-06 00:00"}, onlineNow}},
        {"the next scan's lists replace the last ones", true, {}, {"10001"}, "2026/12/11 11:00:00-----隐身中!\r\n",
         {never, {"离线", "2026-12-11 11:00"}, lastOf10002, lastOfNiHao}},
        {"a failed scan leaves the lists as they were", false, {}, {}, {},
         {never, {"离线", "2026-12-11 11:00"}, lastOf10002, lastOfNiHao}},
        // Two refresh periods after the last reply, no scan has seen the
        // numbers since: the files' last records speak again.
        {"lists two refresh periods old are no longer the present", false, {}, {}, {},
         {never, {"最后记录：离线", "2026-12-11 11:00"}, lastOf10002, lastOfNiHao}, 2 * 30},
    };
    for (std::size_t step = 0; step < scans.size(); ++step) {
      const Scan& scan = scans[step];
      if (step > 0) {
        if (!scan.line10001.empty()) {
          QFile file("10001.txt");
          QVERIFY(file.open(QIODevice::Append));
          file.write(QByteArray::fromStdString(umbra::Utf8ToGbk(scan.line10001)));
        }
        now_ += scan.secondsLater;
        umbra::WatchReport report;
        report.scanned = true;
        report.timer = {true, 30 * 1000};
        if (scan.replied) {
          umbra::ScanLists& lists = report.lists.emplace();
          lists.at = umbra::LocalAtEpochSeconds(now_);
          for (const std::string& number : scan.online) lists.online.Append(umbra::Utf8ToGbk(number));
          for (const std::string& number : scan.offline) lists.offline.Append(umbra::Utf8ToGbk(number));
        } else {
          report.events.push_back(umbra::EventLine::Failure({2026, 12, 11, 11, 0, 0}, "2026/12/11 11:00:00",
                                                            "unreachable",
                                                            umbra::EventLine::FailureKind::EndpointUnreachable));
        }
        // A scan's report has the shown view read the folder again.
        QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
        view_->ShowReport(report);
        QVERIFY2(loaded.wait(10000), scan.what);
      }
      QCOMPARE(Table().model()->rowCount(), 4);
      for (int row = 0; row < 4; ++row) {
        const QStringList& want = scan.rows[static_cast<std::size_t>(row)];
        const QString where = QStringLiteral("%1, row %2").arg(scan.what).arg(row);
        QVERIFY2(Presence(row) == want, qPrintable(where + ": " + Presence(row).join(" | ")));
        // The last record is grey and says why; the present 在线 green.
        const QModelIndex state = Table().model()->index(row, umbra::ui::HistoryTableModel::kStateColumn);
        const QColor color = state.data(Qt::ForegroundRole).value<QColor>();
        const QString tip = state.data(Qt::ToolTipRole).toString();
        if (want[0].startsWith(QStringLiteral("最后记录"))) {
          QVERIFY2(color.isValid() && color.red() == color.green() && color.green() == color.blue(), qPrintable(where));
          QVERIFY2(tip.contains(QStringLiteral("最后一条记录")), qPrintable(where));
        } else {
          QVERIFY2(tip.isEmpty(), qPrintable(where));
          QVERIFY2((want[0] == QStringLiteral("在线")) == (color.isValid() && color.green() > color.red()), qPrintable(where));
        }
        // A last-seen time that is only the file's last line says so.
        const QModelIndex lastSeen = Table().model()->index(row, umbra::ui::HistoryTableModel::kLastSeenColumn);
        QVERIFY2(lastSeen.data(Qt::ToolTipRole).toString().isEmpty() != (want[0] == QStringLiteral("最后记录：在线")),
                 qPrintable(where));
      }
    }
  }

  void timelineHasFourteenDaysWithTheChosenNumbersTimeOnline() {
    Open();
    QVERIFY(view_->ChooseNumber("10001"));
    const auto& days = Find<umbra::ui::HistoryTimeline>(*view_, "Timeline")->Days();
    QCOMPARE(days.size(), std::size_t{14});
    QCOMPARE(umbra::ui::DayLabel(days.front().date), QStringLiteral("11-28 周六"));
    QCOMPARE(umbra::ui::DayLabel(days.back().date), QStringLiteral("12-11 周五"));
    for (std::size_t i = 0; i < 11; ++i) QVERIFY(days[i].online.empty());
    using Spans = std::vector<umbra::TimeSpan>;
    QVERIFY(days[11].online == (Spans{{At(2026, 12, 9, 20), At(2026, 12, 9, 22, 30)}}));
    // Across midnight: the end of one row and the start of the next.
    QVERIFY(days[12].online == (Spans{{At(2026, 12, 10, 23), At(2026, 12, 11)}}));
    // Still online: up to the last scan, here now, and no further.
    QVERIFY(days[13].online == (Spans{{At(2026, 12, 11), At(2026, 12, 11, 1)}, {At(2026, 12, 11, 9), now_}}));
    QCOMPARE(Find<QLabel>(*view_, "ChosenTitle")->text(), QStringLiteral("10001 的历史记录"));
    // For a look at the drawing; the end-to-end run keeps one from a real display.
    QDir().mkpath(UMBRASCOPE_ARTIFACTS);
    QVERIFY(umbra::test::PostedWorkDone());  // the layout takes the timeline's new height
    QVERIFY(view_->grab().save(UMBRASCOPE_ARTIFACTS "/history-view-offscreen.png"));
    // The legend under the heatmap, for both charts.
    auto* heatmap = Find<umbra::ui::HistoryHeatmap>(*view_, "Heatmap");
    auto* legend = Find<umbra::ui::HistoryLegend>(*view_, "Legend");
    QVERIFY(legend->isVisible());
    QVERIFY(legend->mapTo(&*view_, QPoint(0, 0)).y() >= heatmap->mapTo(&*view_, QPoint(0, heatmap->height())).y());

    const umbra::WeekHourGrid& grid = Find<umbra::ui::HistoryHeatmap>(*view_, "Heatmap")->Grid();
    QCOMPARE(*grid.Share(2, 20), 1.0);  // Wednesday 20:00
    QCOMPARE(*grid.Share(2, 22), 0.5);
    QCOMPARE(*grid.Share(3, 23), 1.0);  // Thursday 23:00
    QCOMPARE(*grid.Share(4, 5), 0.0);
    QVERIFY(!grid.Share(4, 12).has_value());  // not yet
    QVERIFY(!grid.Share(0, 10).has_value());  // never watched on a Monday

    QVERIFY(view_->ChooseNumber("10002"));
    QCOMPARE(Find<QLabel>(*view_, "ChosenTitle")->text(),
             QStringLiteral("10002 的历史记录（1 行无法识别，已跳过）"));
    const auto& otherDays = Find<umbra::ui::HistoryTimeline>(*view_, "Timeline")->Days();
    QVERIFY(otherDays[7].online == (Spans{{At(2026, 12, 5, 9), At(2026, 12, 6)}}));
  }

  // Whatever the screen and its scale (the suite runs again at scale 2 on
  // a 1280×1024 screen), the window stays on the screen's work area with
  // every button, the table and the charts in it: the buttons with their
  // whole captions, each chart whole in sight once scrolled to.
  void fitsTheScreenWithEveryControlInSight_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("as opened") << false;
    QTest::newRow("maximised") << true;
  }
  void fitsTheScreenWithEveryControlInSight() {
    QFETCH(bool, maximised);
    Open();
    QVERIFY(view_->ChooseNumber("10001"));
    // An export's path in the status line takes no button's room.
    QVERIFY(view_->ExportSessions(QDir::current().filePath(QString(120, QLatin1Char('s')) + ".csv")));
    if (maximised) {
      view_->showMaximized();
      QTRY_VERIFY(view_->isMaximized());
    }
    QVERIFY(umbra::test::PostedWorkDone());  // the layout settles

    const QRect available = view_->screen()->availableGeometry();
    QVERIFY2(available.contains(view_->frameGeometry()),
             qPrintable(QStringLiteral("window %1 on %2").arg(Text(view_->frameGeometry()), Text(available))));
    const auto inSight = [&](QWidget& widget, const QString& name) {
      const QRect inWindow(widget.mapTo(&*view_, QPoint(0, 0)), widget.size());
      const QRect onScreen(widget.mapToGlobal(QPoint(0, 0)), widget.size());
      QVERIFY2(widget.isVisible() && view_->rect().contains(inWindow) && available.contains(onScreen),
               qPrintable(QStringLiteral("%1 at %2 in a window of %3 on %4")
                              .arg(name, Text(onScreen), Text(view_->geometry()), Text(available))));
    };
    const QList<QPushButton*> buttons = view_->findChildren<QPushButton*>();
    QVERIFY(buttons.size() >= 4);
    for (QPushButton* button : buttons) {
      inSight(*button, button->text());
      QVERIFY2(button->width() >= button->sizeHint().width(),
               qPrintable(QStringLiteral("%1: %2 wide, its caption asks %3").arg(button->text())
                              .arg(button->width()).arg(button->sizeHint().width())));
    }
    inSight(Table(), "the table");
    auto* charts = Find<QScrollArea>(*view_, "ChartsArea");
    inSight(*charts->viewport(), "the charts' area");
    for (QWidget* chart : std::initializer_list<QWidget*>{Find<umbra::ui::HistoryTimeline>(*view_, "Timeline"),
                                                          Find<umbra::ui::HistoryHeatmap>(*view_, "Heatmap")}) {
      charts->ensureWidgetVisible(chart, 0, 0);
      QApplication::processEvents();
      const QRect inArea(chart->mapTo(charts->viewport(), QPoint(0, 0)), chart->size());
      QVERIFY2(charts->viewport()->rect().contains(inArea),
               qPrintable(QStringLiteral("%1 at %2 in a viewport of %3").arg(chart->objectName(), Text(inArea),
                                                                             Text(charts->viewport()->rect()))));
      inSight(*chart, chart->objectName());
    }

    // For a look: the view as this screen shows it.
    const QScreen& screen = *view_->screen();
    QDir().mkpath(UMBRASCOPE_ARTIFACTS);
    const QString shot = QStringLiteral(UMBRASCOPE_ARTIFACTS "/history-view-%1x%2-scale%3%4.png")
                             .arg(qRound(screen.geometry().width() * screen.devicePixelRatio()))
                             .arg(qRound(screen.geometry().height() * screen.devicePixelRatio()))
                             .arg(screen.devicePixelRatio())
                             .arg(maximised ? QStringLiteral("-maximised") : QString());
    QVERIFY(view_->grab().save(shot));
  }

  // The watch record has this run's watching only as of its last
  // checkpoint, minutes back; the reports have it up to the last scan, and
  // the view counts that too, for the numbers the scan listed.
  void countsThisRunsWatchingUpToItsLastScan() {
    WriteWatchRecord(now_, At(2026, 12, 11, 11));
    Open();
    QVERIFY(view_->ChooseNumber("10001"));
    using Spans = std::vector<umbra::TimeSpan>;
    const auto today = [this] { return Find<umbra::ui::HistoryTimeline>(*view_, "Timeline")->Days().back().online; };
    QVERIFY(today() == (Spans{{At(2026, 12, 11), At(2026, 12, 11, 1)}, {At(2026, 12, 11, 9), At(2026, 12, 11, 11)}}));
    QCOMPARE(Row(Table(), 1)[4], QStringLiteral("6小时30分"));

    umbra::WatchReport report;
    report.scanned = true;
    report.timer = {true, 30 * 1000};
    umbra::ScanLists& lists = report.lists.emplace();
    lists.at = umbra::LocalAtEpochSeconds(now_);
    lists.online.Append("10001");
    report.watched = umbra::TimeSpan{At(2026, 12, 11, 10), now_};
    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->ShowReport(report);
    QVERIFY(loaded.wait(10000));
    QVERIFY(today() == (Spans{{At(2026, 12, 11), At(2026, 12, 11, 1)}, {At(2026, 12, 11, 9), now_}}));
    QCOMPARE(Row(Table(), 1)[4], QStringLiteral("7小时30分"));
  }

  void reloadShowsANewLineAndKeepsTheChosenNumber() {
    Open();
    QVERIFY(view_->ChooseNumber("10001"));
    QFile file("10001.txt");
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray::fromStdString(umbra::Utf8ToGbk("2026/12/11 11:00:00-----隐身中!\r\n")));
    file.close();

    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->Reload();
    QVERIFY(loaded.wait(10000));

    QCOMPARE(view_->ChosenNumber(), QStringLiteral("10001"));
    QCOMPARE(Row(Table(), 1), (QStringList{"10001", "", "最后记录：离线", "2026-12-11 11:00", "6小时30分", ""}));
  }

  void presentingANumberWithoutHistorySaysSo() {
    Open();
    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->Present("99999");
    QVERIFY(loaded.wait(10000));
    QVERIFY(view_->isVisible());
    QCOMPARE(Find<QLabel>(*view_, "Status")->text(), QStringLiteral("99999 还没有历史记录"));
  }

  void emptyFolderShowsNoRows() {
    for (const char* file : {"10001.txt", "10002.txt", "888.txt"}) QVERIFY(QFile::remove(file));
    Open();
    QCOMPARE(Table().model()->rowCount(), 0);
    // It says how history comes about, and there is nothing to export.
    QVERIFY(Find<QLabel>(*view_, "ChosenTitle")->text().startsWith(QStringLiteral("工作目录中还没有历史记录")));
    QVERIFY(Find<QLabel>(*view_, "ChosenTitle")->text().contains(QStringLiteral("查询")));
    QVERIFY(!Find<QPushButton>(*view_, "ExportSessions")->isEnabled());
    QVERIFY(!Find<QPushButton>(*view_, "ExportEvents")->isEnabled());
    QVERIFY(Find<umbra::ui::HistoryTimeline>(*view_, "Timeline")->Days().empty());
  }

  void exportsEveryNumbersSessionsAndEvents() {
    Open();
    QVERIFY(Find<QPushButton>(*view_, "ExportSessions")->isEnabled());
    QVERIFY(view_->ExportSessions("sessions.csv"));
    // UTF-8 with its byte-order mark, for spreadsheets that guess.
    QCOMPARE(QByteArray::fromStdString(umbra::test::ReadFileBytes("sessions.csv")),
             QByteArray("\xEF\xBB\xBF号码,开始,结束,秒数,结束原因\r\n"
                        "10001,2026-12-09T20:00:00+08:00,2026-12-09T22:30:00+08:00,9000,change\r\n"
                        "10001,2026-12-10T23:00:00+08:00,2026-12-11T01:00:00+08:00,7200,change\r\n"
                        "10001,2026-12-11T09:00:00+08:00,2026-12-11T12:00:00+08:00,10800,unwatched\r\n"
                        "10002,2026-11-20T08:00:00+08:00,2026-11-20T10:00:00+08:00,7200,change\r\n"
                        "10002,2026-12-05T09:00:00+08:00,2026-12-06T00:00:00+08:00,54000,change\r\n"));
    QVERIFY(view_->ExportEvents("events.csv"));
    const QByteArray events = QByteArray::fromStdString(umbra::test::ReadFileBytes("events.csv"));
    QVERIFY(events.startsWith("\xEF\xBB\xBF号码,时间,事件\r\n888,2026-12-10T08:00:00+08:00,离线\r\n"));
    QCOMPARE(events.count("\r\n"), 1 + 1 + 5 + 4);
    QVERIFY(Find<QLabel>(*view_, "Status")->text().startsWith(QStringLiteral("已导出到 ")));
  }

  // The names file behind 备注 and 提醒: shown, edited in place and saved at
  // once (every other line kept), and named in the exports.
  void namesAreShownEditedAndExported() {
    QVERIFY(QDir().mkpath("config"));
    umbra::test::WriteFileBytes("config/names.ini", "; mine\n[names]\n10001=张三\n[notify]\n888=0\n");
    umbra::ui::NamesStore names(std::string("config/names.ini"));
    Open();
    view_->SetNames(&names);
    QAbstractItemModel& model = *Table().model();
    QCOMPARE(Row(Table(), 1).mid(0, 2), (QStringList{"10001", "张三"}));
    const auto notify = [&model](int row) {
      return model.index(row, umbra::ui::HistoryTableModel::kNotifyColumn).data(Qt::CheckStateRole).value<Qt::CheckState>();
    };
    QCOMPARE(notify(0), Qt::Unchecked);
    QCOMPARE(notify(1), Qt::Checked);
    QVERIFY(model.flags(model.index(1, umbra::ui::HistoryTableModel::kNameColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(1, umbra::ui::HistoryTableModel::kStateColumn)) & Qt::ItemIsEditable));

    QVERIFY(model.setData(model.index(2, umbra::ui::HistoryTableModel::kNameColumn), QStringLiteral(" 李四 ")));
    QVERIFY(model.setData(model.index(0, umbra::ui::HistoryTableModel::kNotifyColumn), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, umbra::ui::HistoryTableModel::kNotifyColumn), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(umbra::test::ReadFileBytes("config/names.ini"),
             std::string("; mine\n[names]\n10001=张三\n10002=李四\n[notify]\n10001=0\n"));
    QCOMPARE(Row(Table(), 2)[1], QStringLiteral("李四"));
    // A name is often longer than its column: its tooltip has it whole, and
    // the chosen number's heading and the caption name it too.
    QCOMPARE(model.index(2, umbra::ui::HistoryTableModel::kNameColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("李四"));
    QVERIFY(view_->ChooseNumber("10002"));
    QCOMPARE(view_->windowTitle(), QStringLiteral("历史记录 - 10002（李四）"));
    QVERIFY(Find<QLabel>(*view_, "ChosenTitle")->text().startsWith(QStringLiteral("10002（李四）的历史记录")));
    QCOMPARE(notify(0), Qt::Checked);
    QCOMPARE(notify(1), Qt::Unchecked);

    QVERIFY(view_->ExportSessions("sessions.csv"));
    const QByteArray sessions = QByteArray::fromStdString(umbra::test::ReadFileBytes("sessions.csv"));
    QVERIFY(sessions.startsWith("\xEF\xBB\xBF号码,备注,开始,结束,秒数,结束原因\r\n"
                                "10001,张三,2026-12-09T20:00:00+08:00,"));
    QVERIFY(sessions.contains("\r\n10002,李四,2026-11-20T08:00:00+08:00,"));
    QVERIFY(view_->ExportEvents("events.csv"));
    QVERIFY(QByteArray::fromStdString(umbra::test::ReadFileBytes("events.csv"))
                .startsWith("\xEF\xBB\xBF号码,备注,时间,事件\r\n888,,2026-12-10T08:00:00+08:00,离线\r\n"));

    // A file the user made read-only is left as it is, and the edit said.
    QVERIFY(QFile::setPermissions("config/names.ini", QFileDevice::ReadOwner));
    const std::string kept = umbra::test::ReadFileBytes("config/names.ini");
    umbra::test::ModalAnswers answers;
    QVERIFY(!model.setData(model.index(0, umbra::ui::HistoryTableModel::kNameColumn), QStringLiteral("王五")));
    QCOMPARE(umbra::test::ReadFileBytes("config/names.ini"), kept);
    QCOMPARE(answers.Boxes().size(), std::size_t{1});
    QCOMPARE(Row(Table(), 0)[1], QString());
  }

  // From its first frame the view says it is reading, and from where; once
  // read, it says what it could not read, which files, and that none of it
  // is in the figures or the export.
  void saysWhereItReadsAndWhatItCouldNotRead() {
    view_.emplace(QStringLiteral("."), nullptr, [this] { return now_; });
    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    QVERIFY(Find<QLabel>(*view_, "ChosenTitle")->text().startsWith(QStringLiteral("正在读取历史记录…")));
    const QString folder = QStringLiteral("数据文件夹：%1").arg(QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(Find<QLabel>(*view_, "Status")->text(), folder);
    view_->show();
    QVERIFY(loaded.count() > 0 || loaded.wait(10000));

    // 10002.txt has a line typed by someone; notes.txt has no history line.
    const QLabel& unread = *Find<QLabel>(*view_, "Unread");
    QVERIFY(unread.isVisibleTo(&*view_));
    QVERIFY2(unread.text().contains(QStringLiteral("2 个文件中有 2 行无法识别，没有计入统计和导出")),
             qPrintable(unread.text()));
    QVERIFY(unread.toolTip().contains(QStringLiteral("10002.txt：1 行无法识别")));
    QVERIFY(unread.toolTip().contains(QStringLiteral("notes.txt：1 行无法识别")));
    QVERIFY(view_->ExportEvents("events.csv"));
    QVERIFY2(Find<QLabel>(*view_, "Status")->text().endsWith(QStringLiteral("（未导出：2 行无法识别）")),
             qPrintable(Find<QLabel>(*view_, "Status")->text()));

    // Mended, the folder reads clean, and the view says nothing more.
    WriteHistory("10002.txt", "2026/12/5 9:00:00-----上线了!!!\r\n");
    QVERIFY(QFile::remove("notes.txt"));
    QSignalSpy reloaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->Reload();
    QVERIFY(reloaded.wait(10000));
    QVERIFY(!unread.isVisibleTo(&*view_));
  }

  // Without a watch record for its time, a number's history is told from
  // its lines alone, and the view says so with the rule it follows.
  void saysWhereAHistoryHasNoWatchRecord() {
    Open();
    QVERIFY(view_->ChooseNumber("10001"));
    const QLabel& note = *Find<QLabel>(*view_, "RecordNote");
    QVERIFY(!note.isVisibleTo(&*view_));

    QVERIFY(QFile::remove(QString::fromUtf8(umbra::kWatchRecordFileName)));
    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->Reload();
    QVERIFY(loaded.wait(10000));
    QVERIFY(note.isVisibleTo(&*view_));
    QVERIFY(note.text().startsWith(QStringLiteral("这个号码的历史没有查询记录。")));
    QVERIFY(note.text().endsWith(QString::fromUtf8(umbra::kUnrecordedTimeRule)));
  }

  void exportNeverReplacesAReadOnlyFile() {
    Open();
    umbra::test::WriteFileBytes("kept.csv", "mine\n");
    QVERIFY(QFile::setPermissions("kept.csv", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    umbra::test::ModalAnswers answers;

    QVERIFY(!view_->ExportSessions("kept.csv"));

    QCOMPARE(umbra::test::ReadFileBytes("kept.csv"), std::string("mine\n"));
    QCOMPARE(answers.Boxes().size(), std::size_t{1});
    QVERIFY(answers.Boxes()[0].text.contains(QStringLiteral("只读")));
  }

  void exportIntoAFolderThatIsNotThereFailsWithAMessage() {
    Open();
    umbra::test::ModalAnswers answers;
    QVERIFY(!view_->ExportEvents("no-such-folder/events.csv"));
    QCOMPARE(answers.Boxes().size(), std::size_t{1});
    QVERIFY(!QFile::exists("no-such-folder"));
  }

 private:
  void Open() {
    view_.emplace(QStringLiteral("."), nullptr, [this] { return now_; });
    // The folder is read on a thread of its own from the start.
    QSignalSpy loaded(&*view_, &umbra::ui::HistoryView::Loaded);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*view_));
    QVERIFY(loaded.count() > 0 || loaded.wait(10000));
  }

  QTableView& Table() { return *Find<QTableView>(*view_, "NumberTable"); }

  // The state and last-seen cells of a row.
  QStringList Presence(int row) {
    const QAbstractItemModel& model = *Table().model();
    return {model.index(row, umbra::ui::HistoryTableModel::kStateColumn).data().toString(),
            model.index(row, umbra::ui::HistoryTableModel::kLastSeenColumn).data().toString()};
  }

  std::optional<umbra::test::ScopedTimeZone> zone_;
  std::optional<umbra::test::WindowFixture> program_;
  long long now_ = 0;
  std::optional<umbra::ui::HistoryView> view_;
};

UMBRASCOPE_GUI_TEST_MAIN(HistoryViewTest)
#include "history_view_test.moc"
