#include "ui/desktop/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace umbra::ui {
namespace {

// A value of the string type: the backslash and the line ends escaped.
QString StringValue(const QString& text) {
  QString value;
  for (const QChar c : text) {
    if (c == QLatin1Char('\\')) {
      value += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('\n')) {
      value += QStringLiteral("\\n");
    } else if (c == QLatin1Char('\r')) {
      value += QStringLiteral("\\r");
    } else if (c == QLatin1Char('\t')) {
      value += QStringLiteral("\\t");
    } else {
      value += c;
    }
  }
  return value;
}

}  // namespace

QString AutostartEntryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/umbrascope.desktop");
}

QString ExecArgument(const QString& argument) {
  // The characters an Exec line reserves: an argument holding one is
  // quoted, and inside the quotes ", `, $ and \ take a backslash.
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString quoted;
  bool needsQuotes = argument.isEmpty();
  for (const QChar c : argument) {
    if (kReserved.contains(c)) needsQuotes = true;
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    // A field code starts with %: a literal one is doubled.
    if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
    quoted += c;
  }
  return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

QString AutostartEntryText(const QString& program, const QString& folder) {
  const QString exec = ExecArgument(program) + QStringLiteral(" --autostart --folder ") + ExecArgument(folder);
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Umbrascope\n"
             "Comment=Watch the numbers of %1 from login\n"
             "Comment[zh_CN]=登录后查询 %1 中的号码\n"
             "Exec=%2\n"
             "Path=%3\n"
             "Icon=umbrascope\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(StringValue(QDir::toNativeSeparators(folder)), StringValue(exec), StringValue(folder));
}

bool AutostartEntryExists() { return QFileInfo::exists(AutostartEntryPath()); }

QString WriteAutostartEntry(const QString& program, const QString& folder) {
  const QString path = AutostartEntryPath();
  const QFileInfo file(path);
  if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner)) {
    return QStringLiteral("%1 是只读的").arg(QDir::toNativeSeparators(path));
  }
  if (!QDir().mkpath(file.absolutePath())) {
    return QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(file.absolutePath()));
  }
  // Beside it, then renamed over it: the entry is there whole or not at all.
  QSaveFile entry(path);
  if (!entry.open(QIODevice::WriteOnly) || entry.write(AutostartEntryText(program, folder).toUtf8()) < 0 ||
      !entry.commit()) {
    return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), entry.errorString());
  }
  return QString();
}

QString RemoveAutostartEntry() {
  const QString path = AutostartEntryPath();
  const QFileInfo file(path);
  if (!file.exists()) return QString();
  if (!(file.permissions() & QFileDevice::WriteOwner)) {
    return QStringLiteral("%1 是只读的").arg(QDir::toNativeSeparators(path));
  }
  if (!QFile::remove(path)) return QStringLiteral("无法删除 %1").arg(QDir::toNativeSeparators(path));
  return QString();
}

}  // namespace umbra::ui
