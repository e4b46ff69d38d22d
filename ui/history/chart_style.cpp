#include "ui/history/chart_style.h"

#include <QPainter>
#include <algorithm>

namespace umbra::ui::chart {

namespace {

constexpr int kHatchStep = 6;

}  // namespace

void FillNotWatched(QPainter& painter, const QRect& rect) {
  if (rect.isEmpty()) return;
  painter.save();
  painter.fillRect(rect, kNotWatchedGround);
  painter.setClipRect(rect);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kNotWatchedHatch, 1));
  // Lines x + y = c for every c on the grid, rising to the right.
  const int low = rect.left() + rect.top() - 1;
  const int high = rect.right() + rect.bottom() + 1;
  for (int c = low - ((low % kHatchStep) + kHatchStep) % kHatchStep; c <= high; c += kHatchStep) {
    painter.drawLine(c - rect.bottom() - 1, rect.bottom() + 1, c - rect.top() + 1, rect.top() - 1);
  }
  painter.restore();
}

QColor ShareColor(double share) {
  if (!(share > 0)) return kOffline;
  const double s = std::min(share, 1.0);
  const auto mix = [s](int from, int to) { return static_cast<int>(from + (to - from) * s + 0.5); };
  return QColor(mix(kRarelyOnline.red(), kOnline.red()), mix(kRarelyOnline.green(), kOnline.green()),
                mix(kRarelyOnline.blue(), kOnline.blue()));
}

}  // namespace umbra::ui::chart
