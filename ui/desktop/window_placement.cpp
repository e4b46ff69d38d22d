#include "ui/desktop/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace umbra::ui {
namespace {

// The frame a window has before it is shown is not known; this is the
// classic one the forms' sizes were measured with.
constexpr int kFrameSide = 4;
constexpr int kFrameTop = 23;

int PlaceAlong(int start, int length, int areaStart, int areaLength) {
  if (length >= areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The outer frame of a top-level window; before it is first shown, its size
// with the classic frame around it.
QRect OuterFrame(const QWidget& window) {
  if (window.isVisible()) return window.frameGeometry();
  return {window.pos(), window.size() + QSize(2 * kFrameSide, kFrameTop + kFrameSide)};
}

QScreen* ScreenAtOrPrimary(QPoint point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QPoint PlaceWhole(const QRect& frame, const QRect& available) {
  return {PlaceAlong(frame.x(), frame.width(), available.x(), available.width()),
          PlaceAlong(frame.y(), frame.height(), available.y(), available.height())};
}

void PlaceWholeOnScreen(QWidget& window) {
  // A top-level window's position is that of its outer frame.
  const QRect frame = OuterFrame(window);
  QScreen* screen = ScreenAtOrPrimary(frame.topLeft());
  if (screen == nullptr) return;
  const QPoint placed = PlaceWhole(frame, screen->availableGeometry());
  window.move(placed);
}

QPoint PlaceBeside(const QRect& anchorFrame, QSize size, const QRect& available) {
  const int right = anchorFrame.x() + anchorFrame.width();
  const int left = anchorFrame.x() - size.width();
  const int roomRight = available.x() + available.width() - right;
  const int roomLeft = anchorFrame.x() - available.x();
  int x = right;
  if (roomRight < size.width() && (roomLeft >= size.width() || roomLeft > roomRight)) x = left;
  return PlaceWhole(QRect(QPoint(x, anchorFrame.y()), size), available);
}

void PlaceBesideOnScreen(QWidget& window, const QRect& anchorFrame) {
  QScreen* screen = ScreenAtOrPrimary(anchorFrame.center());
  if (screen == nullptr) return;
  window.move(PlaceBeside(anchorFrame, OuterFrame(window).size(), screen->availableGeometry()));
}

}  // namespace umbra::ui
