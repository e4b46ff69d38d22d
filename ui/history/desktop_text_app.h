#pragma once
// Whether the desktop has an application that will show a plain-text file
// in a window of its own when handed one. A fresh desktop may have none, or
// name a terminal editor, which shows nothing without a terminal around it.

#include <functional>

class QObject;

namespace umbra::ui {

// Asks xdg-mime for the default application of text/plain and reads its
// desktop entry, without waiting for it: `answer` gets false when there is
// none, when its entry cannot be found, when it runs in a terminal, or when
// xdg-mime has not answered within a few seconds. `answer` is called on the
// GUI thread, unless `context` has gone by then.
void AskWhetherDesktopShowsPlainText(QObject* context, std::function<void(bool)> answer);

}  // namespace umbra::ui
