#pragma once
// Windows open at their design position where that fits on the screen; a
// window that would hang over the edge of the available area (a small or
// scaled screen, a panel) is moved just enough to be whole on it. A window
// that belongs with another (the history viewer with the main window) opens
// beside it, where it hides none of it if the screen allows.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace umbra::ui {

// Where a window with the outer rectangle `frame` goes so that it lies whole
// on `available`: unchanged when it does already; otherwise moved along each
// axis by the least that brings it inside, and to the area's top left edge
// on an axis along which it is larger than the area.
QPoint PlaceWhole(const QRect& frame, const QRect& available);

// Moves a top-level window before it is shown, by its outer frame on the
// screen its design position lies on.
void PlaceWholeOnScreen(QWidget& window);

// Where a window whose outer frame is `size` goes beside the window framed
// by `anchorFrame`, its top level with the anchor's: to the right of it
// where it lies whole on `available` there, else to the left of it where it
// does so there; where neither side has room, on the side with more room,
// moved by the least that brings it onto the area (as PlaceWhole).
QPoint PlaceBeside(const QRect& anchorFrame, QSize size, const QRect& available);

// Moves a top-level window before it is shown to beside the window framed
// by `anchorFrame`, on the screen that window is on.
void PlaceBesideOnScreen(QWidget& window, const QRect& anchorFrame);

}  // namespace umbra::ui
