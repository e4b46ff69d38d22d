#include "ui/program/program_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/system_call_error.h"
#include "base/working_folder.h"
#include "ui/form/gbk_text.h"

namespace umbra::ui {

ProgramOptions ReadProgramOptions(const QStringList& arguments) {
  ProgramOptions options;
  bool dataFolder = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--autostart")) {
      options.autostart = true;
    } else if (argument == QStringLiteral("--data-folder")) {
      dataFolder = true;
    } else if (argument == QStringLiteral("--folder") || argument.startsWith(QStringLiteral("--folder="))) {
      QString folder;
      if (argument == QStringLiteral("--folder")) {
        if (++i == arguments.size()) {
          options.error = QStringLiteral("--folder 后面缺少文件夹");
          return options;
        }
        folder = arguments[i];
      } else {
        folder = argument.mid(static_cast<qsizetype>(sizeof("--folder=") - 1));
      }
      if (folder.isEmpty()) {
        options.error = QStringLiteral("--folder 后面缺少文件夹");
        return options;
      }
      options.folder = folder;
    } else {
      options.error = QStringLiteral("不认识的选项：%1").arg(argument);
      return options;
    }
  }
  if (dataFolder && options.folder) {
    options.error = QStringLiteral("--folder 和 --data-folder 只能用一个");
    return options;
  }
  if (dataFolder) options.folder = ProgramDataFolder();
  return options;
}

QString ProgramDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/umbrascope");
}

namespace {

// The part of `folder` that is a file, the folder itself or one above it,
// as the user would look for it; empty when no file is in the way.
QString FileInTheWay(const QString& folder) {
  QFileInfo part(QDir::cleanPath(QDir().absoluteFilePath(folder)));
  while (!part.exists()) {
    const QString above = part.absolutePath();
    if (above == part.absoluteFilePath()) return QString();  // the root
    part = QFileInfo(above);
  }
  return part.isDir() ? QString() : QDir::toNativeSeparators(part.absoluteFilePath());
}

}  // namespace

QString EnterProgramFolder(const QString& folder) {
  const QString shown = QDir::toNativeSeparators(folder);
  // Making or entering the folder fails alike then, and "cannot make the
  // folder" would not tell the user what to move.
  const QString file = FileInTheWay(folder);
  if (!file.isEmpty()) return QStringLiteral("无法使用文件夹 %1：%2 是文件，不是文件夹").arg(shown, file);
  if (!QDir().mkpath(folder)) return QStringLiteral("无法建立文件夹 %1").arg(shown);
  try {
    os::EnterFolder(QFile::encodeName(folder).toStdString());
  } catch (const os::SystemCallError& error) {
    return QStringLiteral("无法进入文件夹 %1：%2").arg(shown, FromGbk(error.what()));
  }
  return QString();
}

}  // namespace umbra::ui
