// The program's own history viewer over files of every size: a long file
// shows its end and says so, an appended line is all that is read and
// added, and a file replaced or cut is read again from its start.

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>
#include <string>

#include "base/gbk.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/gui_test_support.h"
#include "ui/history/history_viewer.h"

namespace {

std::string Line(int i) {
  return umbra::Utf8ToGbk("2026/12/11 08:00:" + std::to_string(i % 60) + "-----隐身中! #" +
                          std::to_string(i) + "\r\n");
}

void Append(const std::string& bytes) {
  std::ofstream("10001.txt", std::ios::binary | std::ios::app) << bytes;
}

}  // namespace

class HistoryViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { dir_.emplace(); }
  void cleanup() {
    viewer_.reset();
    dir_.reset();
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
    // A line still being written shows once it is whole.
    Append(Line(3).substr(0, 10));
    QTest::qWait(300);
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

 private:
  void Open() {
    viewer_.emplace(QDir::current().absoluteFilePath(QStringLiteral("10001.txt")));
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*viewer_));
  }
  int Lines() const { return static_cast<int>(viewer_->Text().count(QLatin1Char('\n'))); }

  std::optional<umbra::test::TempWorkingDir> dir_;
  std::optional<umbra::ui::HistoryViewer> viewer_;
};

UMBRASCOPE_GUI_TEST_MAIN(HistoryViewerTest)
#include "history_viewer_test.moc"
