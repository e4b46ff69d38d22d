#include "ui/history/history_heatmap.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/history/chart_style.h"
#include "ui/history/chart_texts.h"
#include "ui/history/weekday_name.h"

namespace umbra::ui {

namespace {

constexpr int kLabelWidth = 40;
constexpr int kCellHeight = 18;

const QColor kGrid(255, 255, 255);

}  // namespace

HistoryHeatmap::HistoryHeatmap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Heatmap"));
  setMouseTracking(true);
  setAccessibleName(QStringLiteral("每周各小时的在线比例"));
  setAccessibleDescription(HeatmapDescription(grid_));
}

void HistoryHeatmap::SetGrid(const WeekHourGrid& grid) {
  grid_ = grid;
  setAccessibleDescription(HeatmapDescription(grid_));
  update();
}

QSize HistoryHeatmap::sizeHint() const { return {kLabelWidth + 24 * chart::kPreferredHourWidth + chart::kRightMargin, minimumSizeHint().height()}; }

QSize HistoryHeatmap::minimumSizeHint() const {
  return {kLabelWidth + 24 * chart::kLeastHourWidth + chart::kRightMargin, chart::kHourRuler + 7 * kCellHeight + 1};
}

QRect HistoryHeatmap::CellRect(int weekday, int hour) const {
  const int width = this->width() - kLabelWidth - chart::kRightMargin;
  const int left = kLabelWidth + width * hour / 24;
  const int right = kLabelWidth + width * (hour + 1) / 24;
  return {left, chart::kHourRuler + weekday * kCellHeight, right - left, kCellHeight};
}

void HistoryHeatmap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (width() <= kLabelWidth + chart::kRightMargin) return;
  painter.setPen(palette().color(QPalette::WindowText));
  for (int hour = 0; hour <= 24; hour += 3) {
    const int x = hour < 24 ? CellRect(0, hour).left() : CellRect(0, 23).right() + 1;
    painter.drawText(QRect(x - 12, 0, 24, chart::kHourRuler), Qt::AlignCenter, QString::number(hour));
  }
  for (int weekday = 0; weekday < 7; ++weekday) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, chart::kHourRuler + weekday * kCellHeight, kLabelWidth - 6, kCellHeight),
                     Qt::AlignRight | Qt::AlignVCenter, WeekdayName(weekday));
    for (int hour = 0; hour < 24; ++hour) {
      const QRect cell = CellRect(weekday, hour);
      if (const std::optional<double> share = grid_.Share(weekday, hour)) {
        painter.fillRect(cell, chart::ShareColor(*share));
      } else {
        chart::FillNotWatched(painter, cell);
      }
      painter.setPen(kGrid);
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }
}

bool HistoryHeatmap::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  for (int weekday = 0; weekday < 7; ++weekday) {
    for (int hour = 0; hour < 24; ++hour) {
      if (!CellRect(weekday, hour).contains(at)) continue;
      const std::optional<double> share = grid_.Share(weekday, hour);
      const QString where = QStringLiteral("%1 %2时").arg(WeekdayName(weekday)).arg(hour);
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                         share ? QStringLiteral("%1：在线 %2").arg(where, ShareText(*share))
                               : QStringLiteral("%1：没有记录").arg(where),
                         this);
      return true;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace umbra::ui
