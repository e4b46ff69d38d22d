#include "ui/form/title_bar_hints.h"

namespace umbra::ui {

// Without X11 the window's flags are all the program can ask with, and the
// title bar is the window system's.
void AskForCaptionAndCloseOnly(QWidget&) {}
void AskForNoMaximise(QWidget&) {}

}  // namespace umbra::ui
