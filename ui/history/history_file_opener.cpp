#include "ui/history/history_file_opener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QUrl>
#include <QWidget>
#include <string>
#include <string_view>

#include "ui/form/message_box.h"
#include "ui/desktop/desktop_apps.h"
#include "ui/history/history_file_viewer.h"
#include "history/history_file.h"

namespace umbra::ui {

void OpenHistoryFile(QObject* context, const QByteArray& number, const QString& name) {
  const std::string path = HistoryFilePath(
      std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
  const QString absolute =
      QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(path)));
  // A FIFO, a device or a folder under the file's name is never opened: a
  // FIFO would keep whoever reads it waiting for a writer. Its type comes
  // from the file system, without opening it.
  const QFileInfo info(absolute);
  if (info.exists() && !info.isFile()) {
    MessageBox::ShowError(
        QStringLiteral("%1 不是普通文件，没有打开。").arg(QDir::toNativeSeparators(absolute)));
    return;
  }
  // Hands the file to the desktop's default application and does not wait.
  // A desktop with none for plain text (or a terminal editor with no
  // terminal) would show nothing at all; the program's own viewer stands in.
  AskWhetherDesktopShowsPlainText(context, [context, absolute, name](bool desktopShowsIt) {
    if (desktopShowsIt && QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) return;
    // The viewer opens beside the window that asked for it, where that
    // window is by the time the desktop has answered.
    const auto* asking = qobject_cast<const QWidget*>(context);
    HistoryFileViewer::Show(absolute, asking != nullptr ? asking->window()->frameGeometry() : QRect(), name);
  });
}

}  // namespace umbra::ui
