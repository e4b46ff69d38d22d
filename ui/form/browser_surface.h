#pragma once
// A window that holds browsers draws with OpenGL once a browser's view is
// in it. Qt gives a window the kind of surface its children need when it
// makes the window; a child that needs OpenGL and comes later (the browser
// engine makes its views only when it starts, after the window is on
// screen) has Qt destroy the window and make it again: it flashes, and
// whatever held the first one (a screen reader, an automation tool, the
// window manager's placement) loses it.

class QWidget;

namespace umbra::ui {

// Gives `window` a child that asks for OpenGL from the start, where the
// browsers draw with it, so its first native window is the one it keeps.
// Call before the window is made (before it is shown, or anything asks for
// its native handle).
void DrawWithOpenGlFromTheStart(QWidget& window);

}  // namespace umbra::ui
