#pragma once
// Work that should wait until a window is on screen: it runs once, from the
// event loop, right after the window's first paint has been drawn.

#include <functional>

class QWidget;

namespace umbra::ui {

void RunAfterFirstPaint(QWidget& window, std::function<void()> action);

}  // namespace umbra::ui
