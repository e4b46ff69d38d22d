#pragma once
// The title bar the window manager draws for a window, as far as the
// program can ask for it. Qt asks for the window menu whenever a window has
// a close box, and window managers then draw an icon button that opens it;
// a window that shows its caption and close box only asks for those itself.

class QWidget;

namespace umbra::ui {

// From now on `window` asks for a border and a title bar, and to be moved
// and closed, nothing more: on X11, its _MOTIF_WM_HINTS, set before each
// time it is shown and whenever its native window is made anew. Elsewhere
// nothing changes.
void AskForCaptionAndCloseOnly(QWidget& window);

// The same for a window that can be resized, minimised and closed but not
// maximised: its controls stand where they were placed, so a maximised
// window would only show them in its top-left corner.
void AskForNoMaximise(QWidget& window);

}  // namespace umbra::ui
