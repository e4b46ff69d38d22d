#pragma once
// The program's own preferences, kept apart from Config.ini (whose section
// and two keys stay exactly as they always were): an INI file in the user's
// configuration folder. A missing, unreadable or damaged file gives the
// defaults, and a damaged one is kept beside the next one written, as
// ".bak"; a file that cannot be written, or that the user made read-only,
// is left as it is, the choice holds for this run only, and SaveProblem()
// says why.

#include <QString>

namespace umbra::ui {

class Preferences {
 public:
  // "$XDG_CONFIG_HOME/umbrascope/preferences.ini" (~/.config/... by default).
  static QString DefaultPath();

  explicit Preferences(QString path = DefaultPath());

  const QString& Path() const { return path_; }

  // Desktop notifications for changes and failures; on by default.
  bool NotificationsEnabled() const { return notificationsEnabled_; }
  void SetNotificationsEnabled(bool enabled);

  // Of the changes, only numbers coming online are notified (a watch's
  // first answer, and failures and their end, all the same); off by default.
  bool OnlineOnly() const { return onlineOnly_; }
  void SetOnlineOnly(bool onlineOnly);

  // Started by the desktop's session at login, the program starts the
  // watch by itself; off by default.
  bool WatchAtStart() const { return watchAtStart_; }
  void SetWatchAtStart(bool watchAtStart);

  // The folder the last CSV export went to; empty at first.
  const QString& ExportFolder() const { return exportFolder_; }
  void SetExportFolder(const QString& folder);

  // Why the last choice could not be kept in the file; empty when it was.
  const QString& SaveProblem() const { return saveProblem_; }

 private:
  void Store(const QString& key, const QString& value);
  // Written as "true" or "false".
  void StoreSwitch(const char* key, bool on);

  QString path_;
  bool damaged_ = false;
  QString saveProblem_;
  bool notificationsEnabled_ = true;
  bool onlineOnly_ = false;
  bool watchAtStart_ = false;
  QString exportFolder_;
};

}  // namespace umbra::ui
