#include "ui/desktop/desktop_apps.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "ui/form/message_box.h"

namespace umbra::ui {
namespace {

constexpr int kAskTimeoutMs = 3000;

// The desktop entry's Terminal key, from its main group.
bool RunsInTerminal(const QString& entryPath) {
  QFile entry(entryPath);
  if (!entry.open(QIODevice::ReadOnly)) return true;
  bool mainGroup = false;
  while (!entry.atEnd()) {
    const QByteArray line = entry.readLine().trimmed();
    if (line.startsWith('[')) mainGroup = line == "[Desktop Entry]";
    if (mainGroup && line.startsWith("Terminal=")) return line.mid(9).trimmed() == "true";
  }
  return false;
}

bool ShowsInAWindow(const QString& application) {
  if (application.isEmpty() || !application.endsWith(QStringLiteral(".desktop"))) return false;
  const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, application);
  if (entry.isEmpty()) return false;
  return !RunsInTerminal(entry);
}

}  // namespace

void AskWhetherDesktopShows(QObject* context, const QString& mimeType, std::function<void(bool)> answer) {
  // xdg-mime is a shell script that may take seconds on a busy desktop; the
  // window goes on meanwhile. The process ends itself, or is ended, and
  // cleans up after itself either way.
  auto* ask = new QProcess;
  auto* deadline = new QTimer(ask);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, ask, [ask] { ask->kill(); });
  QObject::connect(ask, &QProcess::finished, context,
                   [ask, answer](int exitCode, QProcess::ExitStatus status) {
                     const bool answered = status == QProcess::NormalExit && exitCode == 0;
                     const QString application =
                         answered ? QString::fromLocal8Bit(ask->readAllStandardOutput()).trimmed()
                                  : QString();
                     ask->deleteLater();
                     answer(ShowsInAWindow(application));
                   });
  QObject::connect(ask, &QProcess::errorOccurred, context, [ask, answer](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    ask->deleteLater();
    answer(false);
  });
  // Where the context goes first, the process still ends and goes.
  QObject::connect(ask, &QProcess::finished, ask, &QObject::deleteLater);
  ask->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
  deadline->start(kAskTimeoutMs);
}

void AskWhetherDesktopShowsPlainText(QObject* context, std::function<void(bool)> answer) {
  AskWhetherDesktopShows(context, QStringLiteral("text/plain"), std::move(answer));
}

void OpenFolderOrSayWhere(QObject* context, const QString& folder) {
  const QString absolute = QDir(folder).absolutePath();
  AskWhetherDesktopShows(context, QStringLiteral("inode/directory"), [context, absolute](bool shows) {
    // The file manager runs apart from the program: nothing waits for it.
    if (shows && QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) return;
    MessageBox::ShowNotice(qobject_cast<QWidget*>(context),
                           QStringLiteral("这台电脑上没有可以打开文件夹的程序。\n数据文件夹（Config.ini 和历史记录）在：\n%1")
                               .arg(QDir::toNativeSeparators(absolute)),
                           QStringLiteral("数据文件夹"), kMbIconInformation | kMbOk);
  });
}

}  // namespace umbra::ui
