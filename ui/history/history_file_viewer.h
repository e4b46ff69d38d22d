#pragma once
// A small read-only window of the program's own that shows a number's
// history file, for desktops that have no application for plain text: the
// file's lines as the program writes them (GBK, CR LF), its name in the
// caption, and new lines as the watch appends them, read alone. A file that
// does not exist shows as an empty page until it does, as Notepad would; a
// file that shrinks or is replaced is read again; a long file shows its last
// 4 MB, with a note that earlier lines exist. Lines that are no history
// line are shown as they are, and counted in a note under the text. It
// opens beside the main window, in a fixed-width face so that the times
// line up.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>

class QFileSystemWatcher;
class QLabel;
class QPlainTextEdit;

namespace umbra::ui {

class HistoryFileViewer : public QWidget {
  Q_OBJECT
 public:
  // `path`: the history file's absolute path.
  // `name`: the number's name, for the caption; empty for none.
  explicit HistoryFileViewer(QString path, const QString& name = {});

  // Shows the viewer of that file, the one already open if there is one,
  // and brings it to the front. A new viewer opens beside the window framed
  // by `besideFrame` (its outer frame on the screen; an empty rectangle
  // leaves the place to the window system); one already open stays where
  // the user has put it.
  static HistoryFileViewer* Show(const QString& path, const QRect& besideFrame, const QString& name = {});

  const QString& Path() const { return path_; }
  QString Text() const;

 private:
  void Reload();
  void ShowFromStart(const QString& text);
  void Append(const QString& text);
  // Counts the lines of `lines` (GBK, shown as `text`) that are no history
  // line, which the history view leaves out of every figure, and says so
  // under the text.
  void CountUnreadable(const QByteArray& lines, const QString& text);
  void ShowUnreadable();

  QString path_;
  // The file's bytes up to here are shown (or left out as too early).
  qint64 shownUpTo_ = 0;
  QByteArray head_;
  QPlainTextEdit* text_;
  QLabel* unreadableNote_;
  std::size_t unreadable_ = 0;  // in what is shown
  QStringList unreadableExamples_;
  QFileSystemWatcher* watcher_;
};

}  // namespace umbra::ui
