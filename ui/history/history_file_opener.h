#pragma once
// A double-click on a number in the online or the offline list opens the
// number's history file: in the desktop's application for plain text, or,
// where the desktop has none, in the program's own viewer, as Notepad always
// stood ready on the original platform.

#include <QString>

class QByteArray;
class QObject;

namespace umbra::ui {

// `number`: the number's own bytes (GBK). A number that can name no file
// raises HistoryFileError, for the default error display; a name that is no
// regular file (a FIFO, a device, a folder) opens nothing and says why.
// Returns at once: the desktop is asked about its text application
// meanwhile.
// What is left to do once the desktop has answered is dropped if `context`
// has gone by then. The program's own viewer opens beside `context`'s
// window when `context` is a widget (the main window), with the number's
// `name` (empty for none) in its caption.
void OpenHistoryFile(QObject* context, const QByteArray& number, const QString& name = {});

}  // namespace umbra::ui
