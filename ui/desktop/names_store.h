#pragma once
// The names file for the window: read once at start, shown beside numbers in
// the notifications, the tray and the history view, and edited from the
// history view, each edit saved at once (whole or not at all) and read back,
// so that every place shows it from then on.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "names/name_book.h"

namespace umbra::ui {

class NamesStore : public QObject {
  Q_OBJECT
 public:
  // The file at `path`; nothing: no file (no home), and edits fail.
  explicit NamesStore(std::optional<std::string> path, QObject* parent = nullptr);

  const names::NameBook& Book() const { return book_; }

  // For a number as its history file names it (UTF-8): its name (empty for
  // none), and whether its changes are notified.
  QString NameOf(const QString& number) const;
  bool Notifies(const QString& number) const;

  // Save one number's name (empty removes it) or notify setting. Empty when
  // saved; else why not, for the user, and nothing changed.
  QString SaveName(const QString& number, const QString& name);
  QString SaveNotify(const QString& number, bool notify);

 signals:
  // An edit was saved: the book holds it.
  void Changed();

 private:
  QString Saved(const std::function<void(const std::string&)>& save);

  std::optional<std::string> path_;
  names::NameBook book_;
};

}  // namespace umbra::ui
