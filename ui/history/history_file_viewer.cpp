#include "ui/history/history_file_viewer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "history/history_reader.h"
#include "ui/desktop/window_placement.h"
#include "ui/form/gbk_text.h"

namespace umbra::ui {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
// A history file grows some thirty bytes a change; this is decades of a busy
// number. Longer files show their end, with a note.
constexpr qint64 kLongestShown = qint64{4} << 20;
// Lines kept while the file is followed, about as many as the longest shown.
constexpr int kMostLinesKept = 200000;
// The first bytes, which tell a file replaced from one appended to.
constexpr qint64 kHeadBytes = 64;

QString DecodeHistory(const QByteArray& bytes) {
  // Lines end in CR LF as the program writes them; a file edited elsewhere
  // may end some in CR or LF alone, which the program itself reads as line
  // ends too.
  QString text = FromGbk(bytes.toStdString());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

HistoryFileViewer::HistoryFileViewer(QString path, const QString& name)
    : QWidget(nullptr, Qt::Window),
      path_(std::move(path)),
      text_(new QPlainTextEdit(this)),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(QStringLiteral("HistoryFileViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The file's name, and whose it is where the number has a name.
  const QString file = QFileInfo(path_).fileName();
  setWindowTitle(name.isEmpty() ? file : QStringLiteral("%1（%2）").arg(file, name));
  text_->setObjectName(QStringLiteral("HistoryText"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setMaximumBlockCount(kMostLinesKept);
  // The date-time texts line up in a fixed-width face.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  unreadableNote_ = new QLabel(this);
  unreadableNote_->setObjectName(QStringLiteral("UnreadableNote"));
  unreadableNote_->setWordWrap(true);
  unreadableNote_->setContentsMargins(6, 3, 6, 3);
  unreadableNote_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(text_);
  layout->addWidget(unreadableNote_);
  resize(kWidth, kHeight);

  // The watch appends to the file, or replaces it whole; the directory tells
  // of a replacement and of a file that comes into being.
  watcher_->addPath(QFileInfo(path_).absolutePath());
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &HistoryFileViewer::Reload);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &HistoryFileViewer::Reload);
  Reload();
}

HistoryFileViewer* HistoryFileViewer::Show(const QString& path, const QRect& besideFrame, const QString& name) {
  HistoryFileViewer* viewer = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* open = qobject_cast<HistoryFileViewer*>(window);
    if (open != nullptr && open->Path() == path) viewer = open;
  }
  if (viewer == nullptr) {
    viewer = new HistoryFileViewer(path, name);
    // Beside the main window, so both can be read at once. Only when it
    // opens: a viewer the user has moved stays where it was put.
    if (!besideFrame.isEmpty()) PlaceBesideOnScreen(*viewer, besideFrame);
  }
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

QString HistoryFileViewer::Text() const { return text_->toPlainText(); }

void HistoryFileViewer::Reload() {
  if (QFileInfo::exists(path_) && !watcher_->files().contains(path_)) watcher_->addPath(path_);
  const QFileInfo info(path_);
  // Only a regular file is opened: a FIFO would hold the window until some
  // writer came.
  QFile file(path_);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    if (shownUpTo_ > 0 || !text_->document()->isEmpty()) ShowFromStart(QString());
    unreadable_ = 0;
    ShowUnreadable();
    return;
  }
  const qint64 size = file.size();
  const QByteArray head = file.read(std::min<qint64>(kHeadBytes, size));
  // Nothing shown yet; or shorter than what is shown, or other first bytes:
  // the file was replaced or cut, and is read again from the start.
  const bool fresh = shownUpTo_ == 0 || size < shownUpTo_ || !head.startsWith(head_);
  qint64 from = fresh ? 0 : shownUpTo_;
  bool earlierLeftOut = false;
  if (from == 0 && size > kLongestShown) {
    from = size - kLongestShown;
    earlierLeftOut = true;
  }
  if (!file.seek(from)) return;
  QByteArray bytes = file.read(size - from);
  if (earlierLeftOut) {
    // The piece starts inside a line, which is left out whole.
    const qsizetype firstEnd = bytes.indexOf('\n');
    bytes.remove(0, firstEnd < 0 ? bytes.size() : firstEnd + 1);
  }
  // Whole lines only: a line the watch is still writing comes with the
  // next change.
  const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
  const QByteArray lines = lastEnd < 0 ? QByteArray() : bytes.left(lastEnd + 1);
  const qint64 upTo = lastEnd < 0 ? (fresh ? 0 : shownUpTo_) : size - (bytes.size() - lastEnd - 1);
  head_ = head.left(std::min<qint64>(kHeadBytes, upTo));
  QString text = DecodeHistory(lines);
  if (fresh) {
    unreadable_ = 0;
    unreadableExamples_.clear();
  }
  CountUnreadable(lines, text);
  if (fresh) {
    if (earlierLeftOut) {
      text.prepend(QStringLiteral("（文件较大，这里只显示最后 %1 MB；更早的记录仍在文件中。）\n")
                       .arg(kLongestShown >> 20));
    }
    ShowFromStart(text);
  } else if (!lines.isEmpty()) {
    Append(text);
  }
  shownUpTo_ = upTo;
}

void HistoryFileViewer::CountUnreadable(const QByteArray& lines, const QString& text) {
  // The reader's own count: a line that is no history line to it is none
  // to the history view either.
  const HistoryLog log = ReadHistoryText(lines.toStdString());
  const QStringList shown = text.split(QLatin1Char('\n'));
  // A few are quoted in the tooltip; a file of junk would fill no screen.
  constexpr qsizetype kQuoted = 10;
  for (const std::size_t number : log.skippedLines) {
    ++unreadable_;
    if (unreadableExamples_.size() < kQuoted) {
      unreadableExamples_.push_back(shown.value(static_cast<qsizetype>(number) - 1).left(80));
    }
  }
  ShowUnreadable();
}

void HistoryFileViewer::ShowUnreadable() {
  unreadableNote_->setVisible(unreadable_ > 0);
  if (unreadable_ == 0) return;
  unreadableNote_->setText(
      QStringLiteral("有 %1 行不是历史记录，历史记录的统计和导出都不计入这些行。").arg(unreadable_));
  unreadableNote_->setToolTip(unreadableExamples_.join(QLatin1Char('\n')));
}

void HistoryFileViewer::ShowFromStart(const QString& text) {
  shownUpTo_ = 0;
  if (text == text_->toPlainText()) return;
  QScrollBar* bar = text_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  const int kept = bar->value();
  text_->setPlainText(text);
  bar->setValue(atEnd ? bar->maximum() : kept);
}

void HistoryFileViewer::Append(const QString& text) {
  // Where the reader was at the end, the new lines come into view.
  QScrollBar* bar = text_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  const int kept = bar->value();
  QTextCursor end(text_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  bar->setValue(atEnd ? bar->maximum() : kept);
}

}  // namespace umbra::ui
