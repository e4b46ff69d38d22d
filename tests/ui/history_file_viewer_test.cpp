// The program's own history viewer over files of every size: a long file
// shows its end and says so, an appended line is all that is read and
// added, and a file replaced or cut is read again from its start; where it
// opens.

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/user_environment.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "ui/history/history_file_opener.h"
#include "ui/history/history_file_viewer.h"

namespace {

umbra::ui::HistoryFileViewer* OpenViewer() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* viewer = qobject_cast<umbra::ui::HistoryFileViewer*>(window)) return viewer;
  }
  return nullptr;
}

std::string Line(int i) {
  return umbra::Utf8ToGbk("2026/12/11 08:00:" + std::to_string(i % 60) + "-----隐身中! #" +
                          std::to_string(i) + "\r\n");
}

void Append(const std::string& bytes) {
  std::ofstream("10001.txt", std::ios::binary | std::ios::app) << bytes;
}

}  // namespace

class HistoryFileViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_.emplace(); }
  void cleanup() {
    viewer_.reset();
    program_.reset();
  }

  void longFileShowsItsEndWithANote() {
    std::string text;
    int lines = 0;
    while (text.size() < (5u << 20)) text += Line(lines++);
    Append(text);
    Open();
    const QString shown = viewer_->Text();
    QVERIFY(shown.startsWith(QStringLiteral("（文件较大，这里只显示最后 4 MB")));
    QVERIFY(!shown.contains(QStringLiteral("#0\n")));
    QVERIFY(shown.endsWith(QStringLiteral("#%1\n").arg(lines - 1)));
    QVERIFY(shown.size() < (4 << 20));

    Append(Line(lines));
    QTRY_VERIFY(viewer_->Text().endsWith(QStringLiteral("#%1\n").arg(lines)));
    QVERIFY(viewer_->Text().startsWith(QStringLiteral("（文件较大")));
  }

  void followsAppendsAndReadsAReplacedFileAgain() {
    Append(Line(1) + Line(2));
    Open();
    QCOMPARE(Lines(), 2);
    // A line still being written shows once it is whole. The viewer reads
    // the file when the system says it changed; the spies, connected after
    // the viewer, hear of it once the viewer has read.
    auto* watcher = viewer_->findChild<QFileSystemWatcher*>();
    QVERIFY(watcher != nullptr);
    QSignalSpy fileChanged(watcher, &QFileSystemWatcher::fileChanged);
    QSignalSpy folderChanged(watcher, &QFileSystemWatcher::directoryChanged);
    Append(Line(3).substr(0, 10));
    QTRY_VERIFY(fileChanged.size() + folderChanged.size() > 0);
    QCOMPARE(Lines(), 2);
    Append(Line(3).substr(10));
    QTRY_COMPARE(Lines(), 3);
    QVERIFY(viewer_->Text().endsWith(QStringLiteral("#3\n")));

    // Replaced whole by a shorter file of other lines.
    umbra::test::WriteFileBytes("10001.txt.new", Line(7));
    QDir().rename("10001.txt", "10001.old");
    QDir().rename("10001.txt.new", "10001.txt");
    QTRY_VERIFY(viewer_->Text().endsWith(QStringLiteral("#7\n")));
    QCOMPARE(Lines(), 1);
  }

  // Every byte of the file is shown; the lines the history view cannot read
  // are counted under the text, and quoted in its tooltip, as they come.
  void countsTheLinesThatAreNoHistoryLine() {
    const std::string good = umbra::Utf8ToGbk("2026/12/11 8:00:00-----在线!\r\n2026/12/11 9:00:00-----隐身中!\r\n");
    Append(good + "someone typed here\r\n");
    Open();
    QLabel* note = viewer_->findChild<QLabel*>(QStringLiteral("UnreadableNote"));
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisibleTo(&*viewer_));
    QVERIFY2(note->text().startsWith(QStringLiteral("有 1 行不是历史记录")), qPrintable(note->text()));
    QCOMPARE(note->toolTip(), QStringLiteral("someone typed here"));
    QCOMPARE(Lines(), 3);

    Append(umbra::Utf8ToGbk("2026/12/11 10:00:00-----上线了!!!\r\n\r\n"));
    QTRY_VERIFY2(note->text().startsWith(QStringLiteral("有 2 行不是历史记录")), qPrintable(note->text()));

    // Replaced by a file of history lines only: nothing to say.
    umbra::test::WriteFileBytes("10001.txt.new", good);
    QDir().rename("10001.txt", "10001.old");
    QDir().rename("10001.txt.new", "10001.txt");
    QTRY_VERIFY(!note->isVisibleTo(&*viewer_));
  }

  // Opened from the main window on a desktop with no application for plain
  // text, it opens beside the main window, in a fixed-width face so that
  // the times line up; moved by the user, it stays there when the same file
  // is asked for again.
  void opensBesideTheMainWindowAndStaysWhereMoved() {
    Append(Line(1));
    const umbra::test::DesktopTextApplication desktop(umbra::test::DesktopTextApplication::Kind::None);
    QWidget mainWindow;
    mainWindow.setGeometry(10, 20, 200, 150);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const QRect mainFrame = mainWindow.frameGeometry();
    QVERIFY2(mainWindow.screen()->availableGeometry().contains(QRect(mainFrame.topRight(), QSize(520, 420))),
             "the screen has room on the main window's right");

    umbra::ui::OpenHistoryFile(&mainWindow, QByteArrayLiteral("10001"), QStringLiteral("张三"));
    QTRY_VERIFY(OpenViewer() != nullptr);
    QPointer<umbra::ui::HistoryFileViewer> viewer = OpenViewer();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    // Whose file it is, where the number has a name.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("10001.txt（张三）"));
    QCOMPARE(viewer->frameGeometry().topLeft(), QPoint(mainFrame.x() + mainFrame.width(), mainFrame.y()));
    const auto* text = viewer->findChild<QPlainTextEdit*>(QStringLiteral("HistoryText"));
    QVERIFY(text != nullptr);
    // The times line up when every character a time is written with takes
    // the same room. (A Chinese desktop's fixed-width face gives its
    // ideographs double room, so Qt does not call it fixed-pitch.)
    const QFontMetrics metrics(text->font());
    for (const QChar c : QStringLiteral("1234567890/: -AMP")) {
      QCOMPARE(metrics.horizontalAdvance(c), metrics.horizontalAdvance(QLatin1Char('0')));
    }

    viewer->move(300, 200);
    QTRY_COMPARE(viewer->pos(), QPoint(300, 200));
    QCOMPARE(umbra::ui::HistoryFileViewer::Show(viewer->Path(), mainFrame), viewer.data());
    // A move would be the window system's to carry out on the next turn.
    QCoreApplication::processEvents();
    QCOMPARE(viewer->pos(), QPoint(300, 200));

    viewer->close();
    QTRY_VERIFY(viewer.isNull());
  }

 private:
  void Open() {
    viewer_.emplace(QDir::current().absoluteFilePath(QStringLiteral("10001.txt")));
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*viewer_));
  }
  int Lines() const { return static_cast<int>(viewer_->Text().count(QLatin1Char('\n'))); }

  std::optional<umbra::test::WindowFixture> program_;
  std::optional<umbra::ui::HistoryFileViewer> viewer_;
};

UMBRASCOPE_GUI_TEST_MAIN(HistoryFileViewerTest)
#include "history_file_viewer_test.moc"
