#include "ui/desktop/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace umbra::ui {

namespace {

constexpr char kNotificationsKey[] = "notifications/enabled";
constexpr char kOnlineOnlyKey[] = "notifications/online_only";
constexpr char kWatchAtStartKey[] = "startup/watch";
constexpr char kExportFolderKey[] = "export/folder";

// Written as "true" or "false"; anything else in the file is damage and
// leaves the default.
bool ReadSwitch(const QSettings& settings, const char* key, bool fallback) {
  const QString text = settings.value(QString::fromLatin1(key)).toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return fallback;
}

}  // namespace

QString Preferences::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/umbrascope/preferences.ini");
}

Preferences::Preferences(QString path) : path_(std::move(path)) {
  const QFileInfo file(path_);
  if (!file.isFile() || !file.isReadable()) return;
  const QSettings settings(path_, QSettings::IniFormat);
  damaged_ = settings.status() == QSettings::FormatError;
  if (settings.status() != QSettings::NoError) return;
  notificationsEnabled_ = ReadSwitch(settings, kNotificationsKey, notificationsEnabled_);
  onlineOnly_ = ReadSwitch(settings, kOnlineOnlyKey, onlineOnly_);
  watchAtStart_ = ReadSwitch(settings, kWatchAtStartKey, watchAtStart_);
  exportFolder_ = settings.value(QString::fromLatin1(kExportFolderKey)).toString();
}

void Preferences::SetNotificationsEnabled(bool enabled) {
  notificationsEnabled_ = enabled;
  StoreSwitch(kNotificationsKey, enabled);
}

void Preferences::SetOnlineOnly(bool onlineOnly) {
  onlineOnly_ = onlineOnly;
  StoreSwitch(kOnlineOnlyKey, onlineOnly);
}

void Preferences::SetWatchAtStart(bool watchAtStart) {
  watchAtStart_ = watchAtStart;
  StoreSwitch(kWatchAtStartKey, watchAtStart);
}

void Preferences::SetExportFolder(const QString& folder) {
  exportFolder_ = folder;
  Store(QString::fromLatin1(kExportFolderKey), folder);
}

void Preferences::StoreSwitch(const char* key, bool on) {
  Store(QString::fromLatin1(key), on ? QStringLiteral("true") : QStringLiteral("false"));
}

void Preferences::Store(const QString& key, const QString& value) {
  const QFileInfo file(path_);
  saveProblem_.clear();
  if (file.exists()) {
    if (!file.isFile()) {
      saveProblem_ = QStringLiteral("%1 不是普通文件").arg(QDir::toNativeSeparators(path_));
      return;
    }
    // Made read-only by its owner: kept as it is, also for a root user whom
    // the permission bits would not stop.
    if (!(file.permissions() & QFileDevice::WriteOwner)) {
      saveProblem_ = QStringLiteral("%1 是只读的").arg(QDir::toNativeSeparators(path_));
      return;
    }
  } else if (!QDir().mkpath(file.absolutePath())) {
    saveProblem_ = QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(file.absolutePath()));
    return;
  }
  if (damaged_) {
    // What could not be read is the user's to look at, not to lose.
    const QString kept = path_ + QStringLiteral(".bak");
    QFile::remove(kept);
    if (!QFile::rename(path_, kept)) {
      saveProblem_ = QStringLiteral("无法保留损坏的 %1").arg(QDir::toNativeSeparators(path_));
      return;
    }
    damaged_ = false;
  }
  QSettings settings(path_, QSettings::IniFormat);
  settings.setValue(key, value);
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    saveProblem_ = QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path_));
  }
}

}  // namespace umbra::ui
