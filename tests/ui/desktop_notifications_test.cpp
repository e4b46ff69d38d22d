// Notifications of the watch on a real session bus: a dbus-daemon of the
// test's own with a notification service that records every call, and the
// program's windows running a watch against a scripted server on loopback.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <filesystem>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/directory_entries.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/user_environment.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "tests/ui/session_bus.h"
#include "ui/program/desktop_companions.h"
#include "ui/session/watch_session.h"
#include "ui/form/main_window.h"
#include "ui/desktop/notifier.h"
#include "ui/desktop/preferences.h"
#include "ui/program/startup.h"

using umbra::test::Find;
using umbra::test::Lines;
using umbra::test::NotificationService;
using umbra::test::NotifyCall;
using umbra::test::ScriptedHttpServer;
using umbra::test::ScriptedReply;

namespace {

umbra::test::SessionBus* theBus = nullptr;

using Failure = umbra::EventLine::FailureKind;
const QString kEndpointError = umbra::ui::FailureSummary(Failure::EndpointError);
const QString kEndpointWellAgain = umbra::ui::RecoverySummary(Failure::EndpointError);

// A failed scan that the client does not try again.
ScriptedReply Unavailable() {
  return ScriptedReply::Raw("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
}

}  // namespace

class DesktopNotificationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (theBus->Address().empty()) QSKIP(theBus->Error().c_str());
  }

  void init() {
    program_.emplace();
    service_ = std::make_unique<NotificationService>(QString::fromStdString(theBus->Address()));
    QVERIFY(service_->IsRegistered());
  }
  void cleanup() {
    companions_.reset();
    program_->DropWindows();
    service_.reset();
    program_.reset();
  }

  // A watch's first answer is one summary; a scan of a few changes tells
  // each; a run of failures is told once, and its end once.
  void notificationsFollowTheWatch() {
    Start();
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"),
                        ScriptedReply::Raw("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"),
                        Unavailable(),
                        ScriptedReply::Ok("1=0;2=0;"),
                        ScriptedReply::Ok("1=0;2=0;")});

    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    QCOMPARE(Summaries(), QStringList{"开始查询：1 个在线，1 个离线"});
    // The body starts with the date-time text the event-log lines start with.
    const QStringList log = Lines(program_->Form1(), "ListBox3");
    const QStringList firstBody = service_->Calls()[0].body.split(QLatin1Char('\n'));
    QCOMPARE(firstBody.mid(1), (QStringList{"在线：111", "离线：222"}));
    QCOMPARE(firstBody[0] + "-----111在线!", log[0]);
    QCOMPARE(service_->Calls()[0].appIcon, QStringLiteral("user-available"));

    Tick();
    QTRY_COMPARE(service_->Calls().size(), 2);
    QCOMPARE(service_->Calls()[1].summary, QStringLiteral("查询服务器返回错误"));
    // The body says it in plain words and when; the exact text is the
    // event log's.
    const QString failureLine = Lines(program_->Form1(), "ListBox3")[2];
    QVERIFY(failureLine.endsWith(QStringLiteral("HTTP/1.1 404 Not Found")));
    QCOMPARE(service_->Calls()[1].body,
             umbra::ui::FailureInPlainWords(umbra::EventLine::FailureCause::ErrorStatus) + "\n" +
                 failureLine.section(QStringLiteral("---"), 0, 0));
    QCOMPARE(service_->Calls()[1].category, QStringLiteral("network.error"));
    QCOMPARE(service_->Calls()[1].imageSize, QSize(48, 48));  // the program's icon

    Tick();  // failing still: nothing new
    QCOMPARE(Lines(program_->Form1(), "ListBox3").size(), 4);
    Settle();
    QCOMPARE(Summaries().size(), 2);

    Tick();  // an answer again, and a change in it
    QTRY_COMPARE(service_->Calls().size(), 4);
    QCOMPARE(Summaries().mid(2), (QStringList{"111 隐身中!", kEndpointWellAgain}));
    QCOMPARE(service_->Calls()[2].body + "-----111隐身中!", Lines(program_->Form1(), "ListBox3")[4]);
    QCOMPARE(service_->Calls()[2].appIcon, QStringLiteral("user-offline"));
    QCOMPARE(service_->Calls()[2].imageSize, QSize());

    Tick();  // the same answer: nothing to tell
    Settle();
    QCOMPARE(service_->Calls().size(), 4);

    // The end of the failures takes the place of their news.
    QCOMPARE(service_->Calls()[3].replacesId, service_->Calls()[1].id);
    for (const NotifyCall& call : service_->Calls().mid(0, 3)) QCOMPARE(call.replacesId, 0u);
    for (const NotifyCall& call : service_->Calls()) {
      QCOMPARE(call.appName, QStringLiteral("QQ2011Umbrascope"));
      QVERIFY(call.actions.contains(QStringLiteral("default")));
      QCOMPARE(call.expireTimeout, -1);
    }
    QCOMPARE(program_->Answers().Boxes().size(), 1u);  // the notice's thanks, nothing else
  }

  // Each kind of failure is told in its own words when it starts, and its
  // end only when that same kind has cleared: an endpoint answering again
  // says nothing of history that still cannot be written.
  void eachKindOfFailureIsToldAndClearedOnItsOwn() {
    // A FIFO where 222's history file should be: its lines are kept, and
    // tried again, in vain, at every scan.
    if (!umbra::test::MakeFifo("222.txt")) QSKIP("no FIFO can be made here");
    Start("111,222");
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"),
                        ScriptedReply::Raw("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"),
                        ScriptedReply::Ok("1=1;2=0;")});
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 2);
    QCOMPARE(Summaries()[1], QStringLiteral("历史记录无法写入"));
    QVERIFY(service_->Calls()[1].body.startsWith(
        umbra::ui::FailureInPlainWords(umbra::EventLine::FailureCause::HistoryFile)));

    Tick();  // the endpoint fails too; the history still cannot be written
    QTRY_VERIFY2(service_->Calls().size() == 3, qPrintable(Summaries().join(" | ")));
    Settle();
    QCOMPARE(Summaries().mid(2), QStringList{kEndpointError});

    Tick();  // the endpoint answers again; the history does not clear
    QTRY_COMPARE(service_->Calls().size(), 4);
    Settle();
    QCOMPARE(Summaries().mid(3), QStringList{kEndpointWellAgain});
  }

  // A scan of many changes is one notification, a summary naming the first
  // few, in the place of the summary before it: seven numbers as much as a
  // thousand, where a notification each would bury the desktop.
  void manyChangesAreOneSummaryInTheLastOnesPlace_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("onlineAtFirst");  // the first ones; the rest offline
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("body");
    QTest::newRow("seven numbers") << 1 << 7 << 6 << "1 个号码上线，6 个号码隐身"
                                   << QStringList{"上线：7", "隐身：1、2、3、4、5 等 6 个"};
    QTest::newRow("a thousand numbers")
        << 10001 << 1000 << 600 << "400 个号码上线，600 个号码隐身"
        << QStringList{"上线：10601、10602、10603、10604、10605 等 400 个",
                       "隐身：10001、10002、10003、10004、10005 等 600 个"};
  }
  void manyChangesAreOneSummaryInTheLastOnesPlace() {
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, onlineAtFirst);
    QFETCH(QString, summary);
    QFETCH(QStringList, body);
    std::string numbers;
    std::string before;
    std::string after;  // every number turned
    for (int i = 0; i < count; ++i) {
      if (i > 0) numbers += ',';
      numbers += std::to_string(first + i);
      const std::string key = "online[" + std::to_string(i) + "]=";
      before += key + (i < onlineAtFirst ? "1;" : "0;");
      after += key + (i < onlineAtFirst ? "0;" : "1;");
    }
    Start(numbers);
    program_->Server().SetScript({ScriptedReply::Ok(before), ScriptedReply::Ok(after)});
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    Settle();
    QCOMPARE(service_->Calls().size(), 1);
    Tick();
    QTRY_COMPARE(service_->Calls().size(), 2);
    Settle();
    QCOMPARE(service_->Calls().size(), 2);

    const NotifyCall& second = service_->Calls()[1];
    QCOMPARE(second.summary, summary);
    QCOMPARE(second.body.split(QLatin1Char('\n')).mid(1), body);
    QCOMPARE(second.replacesId, service_->Calls()[0].id);
    QCOMPARE(second.category, QStringLiteral("im"));
  }

  // A text of the user's in a body (here a number as typed) is escaped
  // where the service reads markup in bodies, and sent as it is where it
  // does not, where escapes would show.
  void bodiesAreEscapedOnlyForAServiceThatReadsMarkup_data() {
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("body");
    QTest::newRow("markup") << true << "在线：Tom &amp; &lt;Jerry&gt;";
    QTest::newRow("plain text") << false << "在线：Tom & <Jerry>";
  }
  void bodiesAreEscapedOnlyForAServiceThatReadsMarkup() {
    QFETCH(bool, markup);
    QFETCH(QString, body);
    if (!markup) service_->SetCapabilities({QStringLiteral("actions"), QStringLiteral("body")});
    Start("Tom & <Jerry>");
    program_->Server().SetScript({ScriptedReply::Ok("1=1;")});
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    QVERIFY2(service_->Calls()[0].body.endsWith(body), qPrintable(service_->Calls()[0].body));
  }

  // Names from the names file stand beside their numbers, and a number
  // set to 0 under [notify] is never told of.
  void namesShowAndSilencedNumbersAreNotTold() {
    std::optional<umbra::test::ScopedVariable> configHome;
    configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(QDir::current().absoluteFilePath("config")));
    QVERIFY(QDir().mkpath("config/umbrascope"));
    umbra::test::WriteFileBytes("config/umbrascope/names.ini",
                                "[names]\n111=张三\n[notify]\n222=0\n");
    Start();
    configHome.reset();
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), ScriptedReply::Ok("1=0;2=1;")});

    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    QCOMPARE(service_->Calls()[0].summary, QStringLiteral("开始查询：1 个在线，0 个离线"));
    QCOMPARE(service_->Calls()[0].body.split(QLatin1Char('\n')).mid(1), QStringList{"在线：张三（111）"});

    Tick();
    QTRY_COMPARE(service_->Calls().size(), 2);
    Settle();
    QCOMPARE(Summaries().mid(1), QStringList{"张三（111）隐身中!"});
  }

  // 只提醒上线: of the changes, only numbers coming online are told; the
  // watch's first answer and a run of failures are told as ever.
  void onlineOnlyTellsNumbersComingOnlineAlone() {
    Start();
    companions_->Prefs().SetOnlineOnly(true);
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), ScriptedReply::Ok("1=0;2=1;"), Unavailable(),
                        ScriptedReply::Ok("1=0;2=0;")});
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    QCOMPARE(Summaries(), QStringList{"开始查询：1 个在线，1 个离线"});

    Tick();  // 111 goes, 222 comes
    QTRY_COMPARE(service_->Calls().size(), 2);
    Tick();
    QTRY_COMPARE(service_->Calls().size(), 3);
    Tick();  // 222 goes: not told; the end of the failures is
    QTRY_COMPARE(service_->Calls().size(), 4);
    Settle();
    QCOMPARE(Summaries().mid(1), (QStringList{"222 上线了!!!", kEndpointError, kEndpointWellAgain}));
    QVERIFY(umbra::ui::Preferences(PreferencesPath()).OnlineOnly());
  }

  void clickOnANotificationBringsTheMainWindowBack() {
    Start();
    program_->Server().ReplyOkToEveryRequest("1=1;2=0;");
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
    umbra::ui::TForm1& form1 = program_->Form1();
    form1.showMinimized();
    QTRY_VERIFY(form1.isMinimized());

    // Someone else's notification: not ours to answer.
    service_->Click(service_->Calls()[0].id + 100);
    Settle();
    QVERIFY(form1.isMinimized());

    service_->Click(service_->Calls()[0].id);
    QTRY_VERIFY(!form1.isMinimized());
    QVERIFY(form1.isVisible());
  }

  void switchedOffThereAreNoneAndTheSwitchIsRemembered() {
    Start();
    companions_->Prefs().SetNotificationsEnabled(false);
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), Unavailable(),
                        ScriptedReply::Ok("1=0;2=0;")});
    Click("Button1");
    Tick();
    Tick();
    Settle();
    QCOMPARE(Lines(program_->Form1(), "ListBox3").size(), 4);
    QCOMPARE(service_->Calls().size(), 0);
    QVERIFY(!umbra::ui::Preferences(PreferencesPath()).NotificationsEnabled());
  }

  // A quit withdraws what the program put up, and says what it could not
  // do, without a box that would keep it from ending.
  void aQuitWithdrawsTheNotificationsAndSaysWhatItCouldNotSave() {
    Start();
    program_->Server().ReplyOkToEveryRequest("1=1;2=0;");
    Click("Button1");
    QTRY_COMPARE(companions_->Notifications().Shown(), 1);
    // A folder where the settings file should be, and numbers typed since.
    std::filesystem::remove("Config.ini");
    std::filesystem::create_directory("Config.ini");
    Find<QLineEdit>(program_->Form1(), "QQhaoma")->setText(QStringLiteral("111,333"));
    QElapsedTimer quitting;
    quitting.start();
    QVERIFY(program_->Form1().close());
    QVERIFY(quitting.elapsed() < 1000);
    QTRY_COMPARE(service_->Withdrawn(), QList<uint>{service_->Calls()[0].id});
    QTRY_COMPARE(service_->Calls().size(), 2);
    QCOMPARE(service_->Calls()[1].summary, QStringLiteral("设置未能保存"));
    QCOMPARE(service_->Calls()[1].body, QStringLiteral("Unable to write to .\\Config.ini"));
    QCOMPARE(program_->Answers().Boxes().size(), 1u);  // the notice's thanks alone
  }

  // A tray watcher that takes the bus's calls and never answers them keeps
  // nothing waiting: the window goes on answering while the program asks,
  // and in a few seconds it goes on without a tray.
  void aTrayWatcherThatNeverAnswersCostsTheWindowNothing() {
    umbra::test::MuteTrayWatcher watcher(QString::fromStdString(theBus->Address()));
    QVERIFY(watcher.IsRegistered());
    Start("111,222", false);
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, this, [&] {
      longestGap = std::max(longestGap, clock.elapsed() - last);
      last = clock.elapsed();
    });
    beat.start(20);
    std::optional<bool> trayShown;
    companions_->ReachTheDesktop([&trayShown](bool shown) { trayShown = shown; });
    QTRY_VERIFY_WITH_TIMEOUT(trayShown.has_value(), 5000);
    QCOMPARE(*trayShown, false);
    QVERIFY(companions_->Tray() == nullptr);
    QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
    // The notifications go on as ever.
    program_->Server().ReplyOkToEveryRequest("1=1;2=0;");
    Click("Button1");
    QTRY_COMPARE(service_->Calls().size(), 1);
  }

  void withoutANotificationServiceNothingFails() {
    service_->Unregister();
    Start();
    program_->Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), Unavailable(),
                        ScriptedReply::Ok("1=0;2=1;")});
    Click("Button1");
    Tick();
    Tick();
    Settle();
    QCOMPARE(Lines(program_->Form1(), "ListBox3").size(), 5);
    QCOMPARE(Lines(program_->Form1(), "ListBox1"), QStringList{"222"});
    QCOMPARE(program_->Answers().Boxes().size(), 1u);
    QCOMPARE(service_->Calls().size(), 0);
  }

 private:
  QString PreferencesPath() const { return QString::fromStdString((program_->Folder() / "preferences.ini").string()); }

  // With the desktop reached, as the program reaches it once its window
  // is on screen, unless `reach` says the test does that itself.
  void Start(const std::string& numbers = "111,222", bool reach = true) {
    QVERIFY(program_->Start(numbers, "30"));
    companions_ = std::make_unique<umbra::ui::DesktopCompanions>(program_->Windows(), umbra::ui::Preferences(PreferencesPath()));
    if (reach) companions_->ReachTheDesktop();
  }

  void Click(const char* button) { QVERIFY(umbra::test::ClickAndSettle(program_->Windows(), button)); }
  void Tick() { QVERIFY(umbra::test::TickAndSettle(program_->Windows())); }

  // Whatever the program has sent to the desktop by now, and whatever the
  // desktop has told it, has been taken: a call of the test's own on the
  // program's connection to the bus goes after the program's calls, the
  // service answers calls in the order they come, and its answer comes
  // back after what it sent before. So a notification the program should
  // not have sent would be among the calls by the time this returns.
  static void Settle() {
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"));
    const QDBusPendingCall answer = QDBusConnection::sessionBus().asyncCall(ask, 10000);
    QVERIFY(QTest::qWaitFor([&answer] { return answer.isFinished(); }, 10000));
    // The answer is seen as soon as it comes; what came before it is
    // handed on by the event loop.
    QCoreApplication::processEvents();
  }

  QStringList Summaries() const {
    QStringList summaries;
    for (const NotifyCall& call : service_->Calls()) summaries.push_back(call.summary);
    return summaries;
  }

  std::optional<umbra::test::WindowFixture> program_;
  std::unique_ptr<NotificationService> service_;
  std::unique_ptr<umbra::ui::DesktopCompanions> companions_;
};

int main(int argc, char** argv) {
  umbra::test::SessionBus bus;
  bus.UseAsSessionBus();
  theBus = &bus;
  return umbra::test::RunGuiTest<DesktopNotificationsTest>(argc, argv);
}

#include "desktop_notifications_test.moc"
