// The window while a scan is out: it goes on painting under a busy cursor,
// shows nothing of the scan until the scan is done, and keeps the user's
// clicks, keys and a tick that falls due until then, to hand them on in
// their order right after the scan's changes. A close does not wait.

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <memory>
#include <optional>

#include "settings/settings.h"
#include "tests/support/scripted_http_server.h"
#include "tests/ui/gui_test_support.h"
#include "tests/ui/window_fixture.h"
#include "ui/session/watch_session.h"
#include "ui/form/main_window.h"

using umbra::test::Find;
using umbra::test::Lines;
using umbra::test::ScriptedReply;

namespace {

// A reply that comes only once the test has done what it does while the
// scan is out.
ScriptedReply Held(const char* body) { return ScriptedReply::Ok(body).WhenReleased(); }

// A request no reply answers: a scan the watch should not have started
// stays out for good, and shows as a busy watch whenever the test looks.
ScriptedReply NoAnswer() { return ScriptedReply::NeverReply(); }

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class BusyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_.emplace(); }
  void cleanup() { program_.reset(); }

  void aScanOutChangesNothingYetAndTheWindowStillPaints() {
    Start("111,222");
    Server().SetScript({Held("1=1;2=0;")});

    QTest::mouseClick(Button("Button1"), Qt::LeftButton);

    QVERIFY(Watch().Busy());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PaintCounter painted(*Find<QListWidget>(Form1(), "ListBox3")->viewport());
    Find<QListWidget>(Form1(), "ListBox3")->viewport()->update();
    QTRY_VERIFY(painted.paints > 0);
    QVERIFY(Watch().Busy());
    QVERIFY(Lines(Form1(), "ListBox1").isEmpty());
    QVERIFY(Lines(Form1(), "ListBox3").isEmpty());
    QVERIFY(Button("Button1")->isEnabled());
    QVERIFY(!Button("Button2")->isEnabled());
    QVERIFY(!Timer().isActive());

    Server().Release();
    Settle();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(Lines(Form1(), "ListBox1"), QStringList{"111"});
    QCOMPARE(Lines(Form1(), "ListBox3").size(), 2);
    QVERIFY(!Button("Button1")->isEnabled());
    QVERIFY(Button("Button2")->isEnabled());
    QVERIFY(Timer().isActive());
  }

  // Stop clicked while a tick's scan is out: the scan's changes are made
  // first, then the Stop, and no tick follows, not even one that falls due
  // the moment the changes are made, before the Stop has been handed on.
  void stopClickedDuringAScanTakesEffectRightAfterIt() {
    StartWatchingThenHeldTick();
    const QMetaObject::Connection tickOnApply =
        connect(&Watch(), &umbra::ui::WatchSession::ReportDrawn, this,
                [this] { QMetaObject::invokeMethod(&Timer(), "timeout"); });

    ClickThroughTheWindow("Button2");
    // Whatever the click set going has had its turn.
    QCoreApplication::processEvents();
    QVERIFY(Watch().Busy());
    QVERIFY(Button("Button2")->isEnabled());

    Server().Release();
    Settle();
    QCOMPARE(Lines(Form1(), "ListBox2"), (QStringList{"111", "222"}));
    QCOMPARE(Lines(Form1(), "ListBox3").size(), 3);
    QTRY_VERIFY(Button("Button1")->isEnabled());
    QVERIFY(!Button("Button2")->isEnabled());
    QVERIFY(!Timer().isActive());
    // A scan the tick had started would be out still: nothing answers it.
    QVERIFY(!Watch().Busy());
    disconnect(tickOnApply);
    QCOMPARE(Server().RequestCount(), 2u);
  }

  // Keys typed during a scan reach the field afterwards, in order; the scan
  // itself asked for the numbers the field held when it started.
  void keysTypedDuringAScanArriveInOrderAfterIt() {
    StartWatchingThenHeldTick();
    auto* numbers = Find<QLineEdit>(Form1(), "QQhaoma");
    numbers->setFocus();
    numbers->end(false);

    for (const char key : {',', '3', '3', '3'}) {
      QTest::keyClick(Form1().windowHandle(), key);
    }
    QCoreApplication::processEvents();
    QCOMPARE(numbers->text(), QStringLiteral("111,222"));

    Server().Release();
    Settle();
    QTRY_COMPARE(numbers->text(), QStringLiteral("111,222,333"));
    QVERIFY(Server().Requests().at(1).bytes.starts_with("GET /getonline?Type=1&111:222: "));
  }

  // A close from the title bar during a scan does not wait for it: the
  // exchange is given up, nothing of the scan reaches the lists, and the
  // settings are saved with what the fields hold.
  void closeDuringAScanEndsItAtOnce() {
    StartWatchingThenHeldTick();
    Find<QLineEdit>(Form1(), "QQhaoma")->setText(QStringLiteral("111,222,333"));
    QSignalSpy closed(&Form1(), &umbra::ui::TForm1::Closed);

    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // As the window system hands it to the window: spontaneous, not sent.
    QCoreApplication::instance()->notify(Form1().windowHandle(), &close);

    QCOMPARE(closed.size(), 1);
    QVERIFY(!Form1().isVisible());
    QVERIFY(!Watch().Busy());
    // The reply goes out now. Nothing the window does could tell that it
    // has let a reply pass unread, so the test looks after some hundred
    // times what a reply on this machine's loopback takes to be read and
    // drawn: the one wait of this file that is for a time.
    Server().Release();
    QTest::qWait(200);
    QCOMPARE(Lines(Form1(), "ListBox3").size(), 2);
    QCOMPARE(umbra::settings::LoadSettings().numbers, std::string("111,222,333"));
  }

  // Ticks that fall due during a scan do not pile up: one waits, and comes
  // unless the scan's own re-read of the refresh time restarted the timer.
  void ticksDuringAScanWaitAsOne_data() {
    QTest::addColumn<QString>("refreshTime");
    QTest::addColumn<unsigned>("scansAfter");
    QTest::newRow("same period: one tick follows") << "30" << 1u;
    QTest::newRow("new period: the waiting tick lapses") << "60" << 0u;
  }
  void ticksDuringAScanWaitAsOne() {
    QFETCH(QString, refreshTime);
    QFETCH(unsigned, scansAfter);
    StartWatchingThenHeldTick(refreshTime);
    // The waiting tick's scan, if any, then the one the test asks for below.
    for (unsigned i = 0; i < scansAfter + 1; ++i) Server().Enqueue(ScriptedReply::Ok("1=0;2=0;"));

    for (int i = 0; i < 3; ++i) QVERIFY(QMetaObject::invokeMethod(&Timer(), "timeout"));
    Server().Release();
    Settle();
    QTRY_COMPARE(Server().RequestCount(), 2u + scansAfter);
    Settle();
    QCOMPARE(Lines(Form1(), "ListBox3").size(), 3);
    QVERIFY(Timer().isActive());

    // One more tick of the test's own is the next scan: a tick still waiting
    // would have taken its reply first, or be out for good.
    QVERIFY(umbra::test::TickAndSettle(program_->Windows()));
    QCOMPARE(Server().RequestCount(), 3u + scansAfter);
  }

 private:
  umbra::ui::TForm1& Form1() { return program_->Form1(); }
  QTimer& Timer() { return program_->RefreshTimer(); }
  QPushButton* Button(const char* name) { return program_->Button(name); }
  umbra::ui::WatchSession& Watch() { return program_->Watch(); }
  umbra::test::ScriptedHttpServer& Server() { return program_->Server(); }

  void Start(const std::string& numbers) { QVERIFY(program_->Start(numbers)); }

  void Settle() { QTRY_VERIFY_WITH_TIMEOUT(!Watch().Busy(), 30000); }

  // A watch whose first scan has been applied, then a tick whose scan is
  // out (its reply, held until released, reports 111 gone invisible), with
  // the refresh-time box holding `refreshTime` by then. Scans past the
  // script are never answered.
  void StartWatchingThenHeldTick(const QString& refreshTime = QStringLiteral("30")) {
    Start("111,222");
    Server().SetScript({ScriptedReply::Ok("1=1;2=0;"), Held("1=0;2=0;")});
    Server().SetFallback(NoAnswer());
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    Settle();
    QCOMPARE(Lines(Form1(), "ListBox3").size(), 2);
    Find<QComboBox>(Form1(), "jiange")->setEditText(refreshTime);
    QVERIFY(QMetaObject::invokeMethod(&Timer(), "timeout"));
    QVERIFY(Watch().Busy());
  }

  // A click as the window system delivers it: to the window, then to the
  // control under the pointer.
  void ClickThroughTheWindow(const char* name) {
    QWidget* control = Find<QWidget>(Form1(), name);
    QTest::mouseClick(Form1().windowHandle(), Qt::LeftButton, {},
                      control->mapTo(&Form1(), control->rect().center()));
  }

  std::optional<umbra::test::WindowFixture> program_;
};

UMBRASCOPE_GUI_TEST_MAIN(BusyWindowTest)
#include "busy_window_test.moc"
