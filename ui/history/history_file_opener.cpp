#include "ui/history/history_file_opener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <string>
#include <string_view>

#include "ui/history/desktop_text_app.h"
#include "ui/history/history_viewer.h"
#include "watch/history_file.h"

namespace umbra::ui {

void OpenHistoryFile(const QByteArray& number) {
  const std::string path = HistoryFilePath(
      std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
  const QString absolute =
      QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(path)));
  // Hands the file to the desktop's default application and does not wait.
  // A desktop with none for plain text (or a terminal editor with no
  // terminal) would show nothing at all; the program's own viewer stands in.
  if (DesktopShowsPlainText() && QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) return;
  HistoryViewer::Show(absolute);
}

}  // namespace umbra::ui
