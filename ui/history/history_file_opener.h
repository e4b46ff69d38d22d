#pragma once
// A double-click on a number in the online or the offline list opens the
// number's history file: in the desktop's application for plain text, or,
// where the desktop has none, in the program's own viewer, as Notepad always
// stood ready on the original platform.

class QByteArray;

namespace umbra::ui {

// `number`: the number's own bytes (GBK). A number that can name no file
// raises HistoryFileError, for the default error display.
void OpenHistoryFile(const QByteArray& number);

}  // namespace umbra::ui
