#pragma once
// Whether the desktop has an application that will show a file or a folder
// in a window of its own when handed one. A fresh desktop may have none, or
// name a terminal program, which shows nothing without a terminal around
// it; handing it the file then shows the user nothing at all.

#include <functional>

class QObject;
class QString;

namespace umbra::ui {

// Asks xdg-mime for the default application of `mimeType` and reads its
// desktop entry, without waiting for it: `answer` gets false when there is
// none, when its entry cannot be found, when it runs in a terminal, or when
// xdg-mime has not answered within a few seconds. `answer` is called on the
// GUI thread, unless `context` has gone by then.
void AskWhetherDesktopShows(QObject* context, const QString& mimeType, std::function<void(bool)> answer);

// The same for text/plain.
void AskWhetherDesktopShowsPlainText(QObject* context, std::function<void(bool)> answer);

// Opens `folder` in the desktop's file manager without waiting for it;
// where the desktop has none, a box says where the folder is instead, owned
// by `context` where it is a window. Nothing happens once `context` has
// gone.
void OpenFolderOrSayWhere(QObject* context, const QString& folder);

}  // namespace umbra::ui
