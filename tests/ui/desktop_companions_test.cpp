// What the program adds beside its windows, on a desktop with no session
// bus: the preferences file, the tray icon's tooltip and menu, and the
// lists' context menu that opens the history view. The watch runs as before
// and nothing fails for want of a bus.

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/gbk.h"
#include "base/local_epoch.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/user_environment.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "tests/ui/session_bus.h"
#include "ui/program/desktop_companions.h"
#include "ui/session/watch_session.h"
#include "ui/history/history_table_model.h"
#include "ui/history/history_view.h"
#include "ui/form/main_window.h"
#include "ui/desktop/preferences.h"
#include "ui/program/startup.h"
#include "ui/desktop/tray_icon.h"

using umbra::test::Find;
using umbra::test::Lines;
using umbra::test::ScriptedHttpServer;
using umbra::test::ScriptedReply;
using umbra::ui::DesktopCompanions;
using umbra::ui::Preferences;

namespace {

QAction* ActionNamed(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  qFatal("no menu entry %s", qPrintable(text));
}

// Chooses the entry of the next popup menu once it is up, as a user would
// with the keyboard.
void ChooseInNextMenu(const QString& text) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    poll->deleteLater();
    poll->stop();
    menu->setActiveAction(ActionNamed(*menu, text));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start(20);
}

}  // namespace

class DesktopCompanionsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_.emplace(); }
  void cleanup() {
    companions_.reset();
    program_.reset();
  }

  void preferencesFileIsReadWithoutEverFailing_data() {
    QTest::addColumn<QByteArray>("file");  // null: none; "<dir>": a folder in its place
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no file: on") << QByteArray() << true;
    QTest::newRow("switched off") << QByteArray("[notifications]\nenabled=false\n") << false;
    QTest::newRow("switched on") << QByteArray("[notifications]\nenabled=true\n") << true;
    QTest::newRow("a value that is no switch") << QByteArray("[notifications]\nenabled=maybe\n") << true;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff[[[=\n\x01\xfe]]", 12) << true;
    QTest::newRow("a folder in its place") << QByteArray("<dir>") << true;
  }
  void preferencesFileIsReadWithoutEverFailing() {
    QFETCH(QByteArray, file);
    QFETCH(bool, enabled);
    if (file == "<dir>") {
      std::filesystem::create_directory("preferences.ini");
    } else if (!file.isNull()) {
      umbra::test::WriteFileBytes("preferences.ini", file.toStdString());
    }
    Preferences preferences(QStringLiteral("preferences.ini"));
    QCOMPARE(preferences.NotificationsEnabled(), enabled);

    // The switch holds for the run and, wherever the file can take it, is
    // remembered.
    preferences.SetNotificationsEnabled(!enabled);
    QCOMPARE(preferences.NotificationsEnabled(), !enabled);
    if (file == "<dir>") {
      QVERIFY(std::filesystem::is_directory("preferences.ini"));
    } else {
      QCOMPARE(Preferences(QStringLiteral("preferences.ini")).NotificationsEnabled(), !enabled);
    }
  }

  void preferencesFileInAFolderNotYetThereIsMade() {
    Preferences preferences(QStringLiteral("config/umbrascope/preferences.ini"));
    preferences.SetNotificationsEnabled(false);
    QVERIFY(!Preferences(QStringLiteral("config/umbrascope/preferences.ini")).NotificationsEnabled());
  }

  // A large scan is drawn in several runs of the event loop; the tray, the
  // notifications and the history view must see its report only once the
  // window shows all of it, or a failure at its end would first pass for a
  // success and the view would read lists half drawn.
  void aReportIsPublishedOnceTheWindowShowsAllOfIt() {
    static constexpr int kNumbers = 6000;
    std::string numbers;
    std::string reply;
    for (int i = 0; i < kNumbers; ++i) {
      numbers += (i ? "," : "") + std::to_string(100000 + i);
      reply += "k=" + std::string(i % 3 ? "0;" : "1;");
    }
    reply += "broken;";  // one entry too many, never read
    QVERIFY(program_->Start(numbers, "30"));
    program_->Server().ReplyOkToEveryRequest(reply);
    int published = 0;
    connect(&program_->Watch(), &umbra::ui::WatchSession::ReportDrawn, this,
            [this, &published](const std::shared_ptr<const umbra::WatchReport>& report) {
              ++published;
              QCOMPARE(Lines(program_->Form1(), "ListBox1").size() + Lines(program_->Form1(), "ListBox2").size(),
                       kNumbers);
              QCOMPARE(Lines(program_->Form1(), "ListBox3").size(), kNumbers);
              QVERIFY(report->scanned && !report->Failed());
            });
    Click("Button1");
    QCOMPARE(published, 1);
  }

  // A choice that cannot be kept in the file holds for the run, and the
  // reason is there to tell; the file, or what stands in its place, stays.
  void preferencesThatCannotBeSavedSaySo_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a folder in the file's place") << "preferences.ini" << "不是普通文件";
    QTest::newRow("a read-only file") << "preferences.ini" << "只读";
    QTest::newRow("a file where its folder should be") << "blocker/umbrascope/preferences.ini"
                                                        << "无法建立文件夹";
  }
  void preferencesThatCannotBeSavedSaySo() {
    QFETCH(QString, path);
    QFETCH(QString, problem);
    if (problem == QStringLiteral("不是普通文件")) QVERIFY(QDir().mkdir(path));
    if (problem == QStringLiteral("只读")) {
      umbra::test::WriteFileBytes(path.toStdString(), "[notifications]\nenabled=true\n");
      QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    }
    if (problem == QStringLiteral("无法建立文件夹")) umbra::test::WriteFileBytes("blocker", "");
    Preferences preferences(path);
    QVERIFY(preferences.SaveProblem().isEmpty());

    preferences.SetNotificationsEnabled(false);

    QVERIFY(!preferences.NotificationsEnabled());
    QVERIFY2(preferences.SaveProblem().contains(problem), qPrintable(preferences.SaveProblem()));
    QVERIFY(Preferences(path).NotificationsEnabled());
  }

  // A file that cannot be read as preferences is not written over: it is
  // kept beside the new one.
  void damagedPreferencesFileIsKeptAsBak() {
    const std::string damaged = "[notifications\nenabled=\"true\n";
    umbra::test::WriteFileBytes("preferences.ini", damaged);
    Preferences preferences(QStringLiteral("preferences.ini"));
    QVERIFY(preferences.NotificationsEnabled());
    preferences.SetNotificationsEnabled(false);
    QVERIFY(preferences.SaveProblem().isEmpty());
    QCOMPARE(umbra::test::ReadFileBytes("preferences.ini.bak"), damaged);
    QVERIFY(!Preferences(QStringLiteral("preferences.ini")).NotificationsEnabled());
  }

  void readOnlyPreferencesFileIsNeverReplaced() {
    const std::string bytes = "[notifications]\nenabled=true\n";
    umbra::test::WriteFileBytes("preferences.ini", bytes);
    QVERIFY(QFile::setPermissions("preferences.ini", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Preferences preferences(QStringLiteral("preferences.ini"));
    preferences.SetNotificationsEnabled(false);
    QVERIFY(!preferences.NotificationsEnabled());
    QCOMPARE(umbra::test::ReadFileBytes("preferences.ini"), bytes);
  }

  // The names file's names show where a number is shown: the tooltip of
  // its line in the online or offline list, and of its change lines in the
  // event log.
  void listsNameTheirNumbersInTheirTooltips() {
    StartWith111Named("111,222");
    program_->Server().ReplyOkToEveryRequest("1=1;2=0;");
    Click("Button1");
    const auto tipOf = [this](const char* listName, int row) {
      auto* list = Find<QListWidget>(program_->Form1(), listName);
      const QRect line = list->visualItemRect(list->item(row));
      QHelpEvent help(QEvent::ToolTip, line.center(), list->viewport()->mapToGlobal(line.center()));
      QToolTip::hideText();
      QApplication::sendEvent(list->viewport(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipOf("ListBox2", 0), QString());  // 222 has no name, and its line fits
    QCOMPARE(tipOf("ListBox1", 0), QStringLiteral("张三"));
    QVERIFY2(tipOf("ListBox3", 0).startsWith(QStringLiteral("张三")), qPrintable(tipOf("ListBox3", 0)));
  }

  void trayToolTipTellsTheCountsOfTheLastScan() {
    // The names file names 111; the tooltip names the numbers online.
    StartWith111Named("111,222,333");
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;3=0;"), Unavailable(), ScriptedReply::Ok("1=1;2=0;3=0;")});
    QCOMPARE(Tray().ToolTip(), QStringLiteral("QQ2011Umbrascope"));
    const qint64 usual = Tray().Icon().cacheKey();

    Click("Button1");
    QTRY_VERIFY(Tray().ToolTip().contains(QStringLiteral("在线 1 个，离线 2 个")));
    QVERIFY(Tray().ToolTip().contains(QStringLiteral("\n在线：张三（111）\n")));
    QVERIFY(Tray().ToolTip().contains(QStringLiteral("\n查询时间 ")));
    QVERIFY(!Tray().ShowsFailing());

    Tick();  // a failed scan leaves the lists, and says it failed
    QTRY_VERIFY(Tray().ToolTip().contains(QStringLiteral("\n查询失败 ")));
    // In the icon too, not only in the tooltip.
    QVERIFY(Tray().ShowsFailing());
    QVERIFY(Tray().Icon().cacheKey() != usual);
    QVERIFY(Tray().ToolTip().contains(QStringLiteral("在线 1 个，离线 2 个")));
    const QString failureLine = Lines(program_->Form1(), "ListBox3").back();
    const QString failedAt = Tray().ToolTip().section(QStringLiteral("查询失败 "), 1);
    QVERIFY(failureLine.startsWith(failedAt + QStringLiteral("---远程数据加载失败")));
    // Nothing failed for want of a session bus: the notice's thanks alone.
    QCOMPARE(program_->Answers().Boxes().size(), 1u);

    Tick();  // working again
    QTRY_VERIFY(!Tray().ShowsFailing());
  }

  // Lists speak for the present for two refresh periods after their reply;
  // after that, with no scan that replied since, the tooltip tells them as
  // what was so then, and says since when.
  void trayToolTipTellsAnAgedListingAsPast() {
    Start("111");
    umbra::WatchReport report;
    report.scanned = true;
    report.timer = {true, 1000};
    umbra::ScanLists& lists = report.lists.emplace();
    lists.online.Append("111");
    lists.at = umbra::LocalAtEpochSeconds(QDateTime::currentSecsSinceEpoch());
    Tray().ShowReport(std::make_shared<const umbra::WatchReport>(report));
    QVERIFY2(Tray().ToolTip().contains(QStringLiteral("\n在线 1 个，离线 0 个\n在线：111\n查询时间 ")),
             qPrintable(Tray().ToolTip()));

    // Two seconds on, nothing has replied since.
    QTRY_VERIFY_WITH_TIMEOUT(Tray().ToolTip().contains(QStringLiteral("\n上次成功查询 ")), 10000);
    const QString tip = Tray().ToolTip();
    QVERIFY2(tip.contains(QStringLiteral("\n当时在线 1 个，离线 0 个\n当时在线：111")), qPrintable(tip));
    QVERIFY2(!tip.contains(QStringLiteral("\n在线")) && !tip.contains(QStringLiteral("查询时间")), qPrintable(tip));
  }

  // The tooltip names the first few numbers online, in the list's order,
  // and says when there are more; a scan with none online names none.
  void trayToolTipNamesTheFirstFewOnline_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("named");  // empty: no such line
    QTest::newRow("none online") << "1=0;2=0;3=0;4=0;5=0;6=0;7=0;" << QString();
    QTest::newRow("two online") << "1=0;2=1;3=0;4=0;5=0;6=0;7=1;" << "在线：2、7\n";
    QTest::newRow("more than five online") << "1=1;2=1;3=1;4=1;5=1;6=1;7=1;" << "在线：1、2、3、4、5 等\n";
  }
  void trayToolTipNamesTheFirstFewOnline() {
    QFETCH(QString, reply);
    QFETCH(QString, named);
    Start("1,2,3,4,5,6,7");
    program_->Server().ReplyOkToEveryRequest(reply.toStdString());
    Click("Button1");
    QTRY_VERIFY(Tray().ToolTip().contains(QStringLiteral("\n查询时间 ")));
    if (named.isEmpty()) {
      QVERIFY2(!Tray().ToolTip().contains(QStringLiteral("在线：")), qPrintable(Tray().ToolTip()));
    } else {
      QVERIFY2(Tray().ToolTip().contains(named), qPrintable(Tray().ToolTip()));
    }
  }

  void trayMenuSwitchesNotificationsAndQuitSavesTheSettings() {
    Start("111,222");
    QSignalSpy closed(&program_->Form1(), &umbra::ui::TForm1::Closed);
    QAction* notifications = ActionNamed(Tray().Menu(), QStringLiteral("桌面通知"));
    QVERIFY(notifications->isCheckable());
    QVERIFY(notifications->isChecked());

    notifications->trigger();
    QVERIFY(!companions_->Prefs().NotificationsEnabled());
    QVERIFY(!Preferences(PreferencesPath()).NotificationsEnabled());

    // The other switches, each remembered or written as it is made.
    ActionNamed(Tray().Menu(), QStringLiteral("只提醒上线"))->trigger();
    QVERIFY(Preferences(PreferencesPath()).OnlineOnly());
    ActionNamed(Tray().Menu(), QStringLiteral("启动后自动开始查询"))->trigger();
    QVERIFY(Preferences(PreferencesPath()).WatchAtStart());
    std::optional<umbra::test::ScopedVariable> configHome;
    configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(QDir::current().absoluteFilePath("config")));
    QAction* atLogin = ActionNamed(Tray().Menu(), QStringLiteral("登录后自动启动"));
    atLogin->trigger();
    const std::string entry = umbra::test::ReadFileBytes("config/autostart/umbrascope.desktop");
    QVERIFY(entry.find(" --autostart --folder ") != std::string::npos);
    // Said in the user's language too, where the desktop shows it.
    QVERIFY(entry.find("\nComment[zh_CN]=登录后查询 ") != std::string::npos);
    QVERIFY(entry.find("\nPath=" + QDir::currentPath().toStdString() + "\n") != std::string::npos);
    atLogin->trigger();
    QVERIFY(!QFile::exists("config/autostart/umbrascope.desktop"));
    configHome.reset();
    // For a look at the menu.
    QDir().mkpath(UMBRASCOPE_ARTIFACTS);
    QVERIFY(Tray().Menu().grab().save(UMBRASCOPE_ARTIFACTS "/tray-menu-offscreen.png"));

    Find<QLineEdit>(program_->Form1(), "QQhaoma")->setText(QStringLiteral("555,666"));
    ActionNamed(Tray().Menu(), QStringLiteral("退出"))->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!program_->Form1().isVisible());
    QVERIFY(umbra::test::ReadFileBytes("Config.ini").find("555,666") != std::string::npos);
  }

  void trayMenuShowsTheMainWindowAndTheHistoryView() {
    Start("111,222");
    program_->Form1().showMinimized();
    QTRY_VERIFY(program_->Form1().isMinimized());
    ActionNamed(Tray().Menu(), QStringLiteral("显示主窗口"))->trigger();
    QTRY_VERIFY(!program_->Form1().isMinimized());

    QVERIFY(companions_->History() == nullptr);
    ActionNamed(Tray().Menu(), QStringLiteral("历史记录…"))->trigger();
    QVERIFY(companions_->History() != nullptr);
    QVERIFY(companions_->History()->isVisible());
  }

  void listContextMenuOpensTheNumbersHistory_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("number");
    QTest::newRow("online list") << "ListBox1" << "111";
    QTest::newRow("offline list, number with a blank") << "ListBox2" << " 你好";
  }
  void listContextMenuOpensTheNumbersHistory() {
    QFETCH(QString, list);
    QFETCH(QString, number);
    Start("111, 你好,333");
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;3=0;")});
    Click("Button1");
    auto* box = Find<QListWidget>(program_->Form1(), list.toUtf8().constData());
    const QList<QListWidgetItem*> found = box->findItems(number, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);

    ChooseInNextMenu(QStringLiteral("历史记录…"));
    const QPoint at = box->visualItemRect(found[0]).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &menu);

    QTRY_VERIFY(companions_->History() != nullptr && companions_->History()->isVisible());
    QTRY_COMPARE(companions_->History()->ChosenNumber(), number);
    QCOMPARE(box->currentItem(), found[0]);
  }

  // A view opened before any scan has only the files to go by; the
  // session's first scan makes the watched numbers' states the present ones.
  void historyViewTellsTheLastRecordUntilAScanListsTheNumber() {
    for (const char* file : {"111.txt", "999.txt"}) {
      umbra::test::WriteFileBytes(file, umbra::Utf8ToGbk("2026/12/1 8:00:00-----上线了!!!\r\n"));
    }
    Start("111,222");
    ActionNamed(Tray().Menu(), QStringLiteral("历史记录…"))->trigger();
    const QAbstractItemModel& table = *Find<QTableView>(*companions_->History(), "NumberTable")->model();
    const auto state = [&table](int row) {
      return table.index(row, umbra::ui::HistoryTableModel::kStateColumn).data().toString();
    };
    QTRY_COMPARE(table.rowCount(), 2);
    QCOMPARE(state(0), QStringLiteral("最后记录：在线"));
    QCOMPARE(state(1), QStringLiteral("最后记录：在线"));

    program_->Server().SetScript({ScriptedReply::Ok("1=0;2=1;")});
    Click("Button1");
    QTRY_COMPARE(table.rowCount(), 3);
    QTRY_COMPARE(state(0), QStringLiteral("离线"));
    QCOMPARE(state(1), QStringLiteral("在线"));
    // No longer watched: its file is all there is.
    QCOMPARE(state(2), QStringLiteral("最后记录：在线"));
  }

  void historyViewFollowsTheWatch() {
    Start("111,222");
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), ScriptedReply::Ok("1=0;2=0;")});
    Click("Button1");
    ActionNamed(Tray().Menu(), QStringLiteral("历史记录…"))->trigger();
    const QAbstractItemModel& table = *Find<QTableView>(*companions_->History(), "NumberTable")->model();
    QTRY_COMPARE(table.rowCount(), 2);
    QTRY_COMPARE(table.index(0, umbra::ui::HistoryTableModel::kStateColumn).data().toString(), QStringLiteral("在线"));

    Tick();
    QTRY_COMPARE(table.index(0, umbra::ui::HistoryTableModel::kStateColumn).data().toString(), QStringLiteral("离线"));
  }

 private:
  static ScriptedReply Unavailable() {
    return ScriptedReply::Raw("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
  }

  QString PreferencesPath() const { return QString::fromStdString((program_->Folder() / "preferences.ini").string()); }

  // Starts with a names file that names 111 "张三", read as the program
  // starts.
  void StartWith111Named(const std::string& numbers) {
    umbra::test::ScopedVariable configHome("XDG_CONFIG_HOME",
                                           QFile::encodeName(QDir::current().absoluteFilePath("config")));
    QVERIFY(QDir().mkpath("config/umbrascope"));
    umbra::test::WriteFileBytes("config/umbrascope/names.ini", "[names]\n111=张三\n");
    Start(numbers);
  }

  void Start(const std::string& numbers) {
    QVERIFY(program_->Start(numbers, "30"));
    companions_ = std::make_unique<DesktopCompanions>(program_->Windows(), Preferences(PreferencesPath()),
                                                      DesktopCompanions::TrayPolicy::Always);
  }

  umbra::ui::TrayIcon& Tray() { return *companions_->Tray(); }

  void Click(const char* button) { QVERIFY(umbra::test::ClickAndSettle(program_->Windows(), button)); }
  void Tick() { QVERIFY(umbra::test::TickAndSettle(program_->Windows())); }

  std::optional<umbra::test::WindowFixture> program_;
  std::unique_ptr<DesktopCompanions> companions_;
};

int main(int argc, char** argv) {
  // No session bus at all: the address names a socket nobody listens on.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/umbrascope-test-bus", 1);
  return umbra::test::RunGuiTest<DesktopCompanionsTest>(argc, argv);
}

#include "desktop_companions_test.moc"
