// What decides how the window starts: its command line, the autostart entry
// the tray writes for the desktop's session, and a watch started with nobody
// there to answer a box.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <optional>

#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/user_environment.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "ui/desktop/autostart_entry.h"
#include "ui/form/main_window.h"
#include "ui/program/program_options.h"
#include "ui/program/startup.h"
#include "ui/session/watch_session.h"

using umbra::ui::ProgramOptions;
using umbra::ui::ReadProgramOptions;

class StartChoicesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { program_.emplace(); }
  void cleanup() { program_.reset(); }

  void commandLineNamesTheFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");  // "<data>": the data folder; empty: none
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<QString>("error");   // a part of the message; empty: none
    QTest::newRow("nothing: where it was started") << QStringList{} << "" << false << "";
    QTest::newRow("--folder DIR") << QStringList{"--folder", "/srv/a b"} << "/srv/a b" << false << "";
    QTest::newRow("--folder=DIR") << QStringList{"--folder=/srv/x"} << "/srv/x" << false << "";
    QTest::newRow("--data-folder") << QStringList{"--data-folder"} << "<data>" << false << "";
    QTest::newRow("from the autostart entry")
        << QStringList{"--autostart", "--folder", "/srv/w"} << "/srv/w" << true << "";
    QTest::newRow("--folder without a folder") << QStringList{"--folder"} << "" << false << "缺少文件夹";
    QTest::newRow("--folder= empty") << QStringList{"--folder="} << "" << false << "缺少文件夹";
    QTest::newRow("both folders") << QStringList{"--data-folder", "--folder", "/x"} << "" << false
                                  << "只能用一个";
    QTest::newRow("an unknown option") << QStringList{"--fold", "/x"} << "" << false << "--fold";
  }
  void commandLineNamesTheFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(bool, autostart);
    QFETCH(QString, error);
    const ProgramOptions options = ReadProgramOptions(QStringList{"umbrascope"} + arguments);
    QCOMPARE(options.error.isEmpty(), error.isEmpty());
    if (!error.isEmpty()) {
      QVERIFY2(options.error.contains(error), qPrintable(options.error));
      return;
    }
    QCOMPARE(options.autostart, autostart);
    if (folder.isEmpty()) {
      QVERIFY(!options.folder.has_value());
    } else {
      QCOMPARE(*options.folder, folder == "<data>" ? umbra::ui::ProgramDataFolder() : folder);
    }
  }

  void dataFolderFollowsXdgDataHome() {
    const umbra::test::ScopedVariable dataHome("XDG_DATA_HOME", "/home/someone/.data");
    QCOMPARE(umbra::ui::ProgramDataFolder(), QStringLiteral("/home/someone/.data/umbrascope"));
  }

  // A folder not yet there is made and entered; one that cannot be is said.
  void folderIsMadeAndEnteredOrSaidWhyNot() {
    const QString start = QDir::currentPath();
    QVERIFY(umbra::ui::EnterProgramFolder(QStringLiteral("deep/er/folder")).isEmpty());
    QCOMPARE(QDir::currentPath(), start + QStringLiteral("/deep/er/folder"));
    QVERIFY(QDir::setCurrent(start));

    umbra::test::WriteFileBytes("a-file", "");
    const QString problem = umbra::ui::EnterProgramFolder(QStringLiteral("a-file/below"));
    QVERIFY2(problem.contains(QStringLiteral("a-file")), qPrintable(problem));
    QCOMPARE(QDir::currentPath(), start);
  }

  // What the Exec key holds must come back as the same arguments.
  void execArgumentsAreQuotedAsDesktopFilesNeedThem_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "/usr/bin/umbrascope" << "/usr/bin/umbrascope";
    QTest::newRow("a blank") << "/home/a b" << "\"/home/a b\"";
    QTest::newRow("quote, dollar, backquote, backslash")
        << "/x\"$`\\y" << "\"/x\\\"\\$\\`\\\\y\"";
    QTest::newRow("a percent sign") << "/100%" << "/100%%";
    QTest::newRow("Chinese") << "/home/张三/数据" << "/home/张三/数据";
    QTest::newRow("empty") << "" << "\"\"";
  }
  void execArgumentsAreQuotedAsDesktopFilesNeedThem() {
    QFETCH(QString, argument);
    QFETCH(QString, written);
    QCOMPARE(umbra::ui::ExecArgument(argument), written);
  }

  // The entry is written whole, passes the desktop's own check, starts the
  // program in its folder, and goes again; one made read-only stays.
  void autostartEntryIsWrittenValidAndRemoved() {
    const umbra::test::ScopedVariable configHome("XDG_CONFIG_HOME",
                                                 QFile::encodeName(QDir::current().absoluteFilePath("config")));
    const QString folder = QDir::current().absoluteFilePath("my data");
    const QString path = umbra::ui::AutostartEntryPath();
    QCOMPARE(path, QDir::current().absoluteFilePath("config/autostart/umbrascope.desktop"));
    QVERIFY(!umbra::ui::AutostartEntryExists());

    QCOMPARE(umbra::ui::WriteAutostartEntry(QStringLiteral("/usr/bin/umbrascope"), folder), QString());
    QVERIFY(umbra::ui::AutostartEntryExists());
    const QString text = QString::fromUtf8(umbra::test::ReadFileBytes(path.toStdString()));
    QVERIFY2(text.contains(QStringLiteral("\nExec=/usr/bin/umbrascope --autostart --folder \"") + folder + "\"\n"),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\nPath=") + folder + "\n"));
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
      QProcess check;
      check.start(validate, {path});
      QVERIFY(check.waitForFinished());
      QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }

    QCOMPARE(umbra::ui::RemoveAutostartEntry(), QString());
    QVERIFY(!umbra::ui::AutostartEntryExists());
    QCOMPARE(umbra::ui::RemoveAutostartEntry(), QString());  // none there: nothing to do

    QCOMPARE(umbra::ui::WriteAutostartEntry(QStringLiteral("/usr/bin/umbrascope"), folder), QString());
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const std::string kept = umbra::test::ReadFileBytes(path.toStdString());
    QVERIFY(umbra::ui::WriteAutostartEntry(QStringLiteral("/other"), folder).contains(QStringLiteral("只读")));
    QVERIFY(umbra::ui::RemoveAutostartEntry().contains(QStringLiteral("只读")));
    QCOMPARE(umbra::test::ReadFileBytes(path.toStdString()), kept);
  }

  // Started with nobody there, the watch says what it would have said in a
  // box to whoever can show it, and shows no box; once the window starts
  // the watch itself, boxes come again.
  void aWatchStartedByItselfShowsNoBox() {
    umbra::test::ModalAnswers answers;
    umbra::test::WriteSettingsFile("", "30", "http://127.0.0.1:1");
    std::unique_ptr<umbra::ui::ProgramWindows> windows = umbra::test::StartWindows(answers);
    QVERIFY(windows != nullptr);
    answers.Clear();
    QStringList said;
    connect(&windows->Session(), &umbra::ui::WatchSession::MessageWithoutWindow,
            [&said](const QString& text) { said.push_back(text); });

    windows->Session().StartUnattended();
    QTRY_COMPARE(said.size(), 1);
    QVERIFY(answers.Boxes().empty());

    QVERIFY(umbra::test::ClickAndSettle(*windows, "Button1"));
    QTRY_VERIFY(!answers.Boxes().empty());
    QCOMPARE(said.size(), 1);
  }

 private:
  std::optional<umbra::test::WindowFixture> program_;
};

int main(int argc, char** argv) { return umbra::test::RunGuiTest<StartChoicesTest>(argc, argv); }

#include "start_choices_test.moc"
