#include "ui/history/history_timeline.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/history/chart_style.h"
#include "ui/history/chart_texts.h"
#include "ui/history/weekday_name.h"

namespace umbra::ui {

namespace {

constexpr int kLabelWidth = 78;
constexpr int kRowHeight = 16;
constexpr int kRowGap = 3;

const QColor kGrid(255, 255, 255, 150);

}  // namespace

QString DayLabel(const LocalDateTime& date) {
  return QStringLiteral("%1-%2 %3")
      .arg(date.month, 2, 10, QLatin1Char('0'))
      .arg(date.day, 2, 10, QLatin1Char('0'))
      .arg(WeekdayName(Weekday(date)));
}

HistoryTimeline::HistoryTimeline(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Timeline"));
  setAccessibleName(QStringLiteral("每天的在线时间"));
}

void HistoryTimeline::SetDays(std::vector<TimelineDay> days) {
  days_ = std::move(days);
  setAccessibleDescription(TimelineDescription(days_));
  updateGeometry();
  update();
}

QSize HistoryTimeline::sizeHint() const {
  return {kLabelWidth + 24 * chart::kPreferredHourWidth + chart::kRightMargin,
          minimumSizeHint().height()};
}

QSize HistoryTimeline::minimumSizeHint() const {
  const int rows = std::max<int>(static_cast<int>(days_.size()), 1);
  return {kLabelWidth + 24 * chart::kLeastHourWidth + chart::kRightMargin, chart::kHourRuler + rows * (kRowHeight + kRowGap)};
}

int HistoryTimeline::BarWidth() const { return width() - kLabelWidth - chart::kRightMargin; }

QRect HistoryTimeline::RowRect(std::size_t index) const {
  // Newest on top: today's row is the one looked at first.
  const auto fromTop = static_cast<int>(days_.size() - 1 - index);
  return {kLabelWidth, chart::kHourRuler + fromTop * (kRowHeight + kRowGap), BarWidth(), kRowHeight};
}

QRect HistoryTimeline::SegmentRect(std::size_t index, const DaySegment& segment) const {
  const TimelineDay& day = days_[index];
  const QRect row = RowRect(index);
  const double length = static_cast<double>(day.end - day.start);
  const auto xAt = [&](long long at) {
    return row.left() + static_cast<int>((at - day.start) / length * row.width() + 0.5);
  };
  const int left = xAt(segment.start);
  int right = xAt(segment.end);
  if (segment.presence == Presence::Online) right = std::max(right, left + 1);
  return {left, row.top(), right - left, row.height()};
}

void HistoryTimeline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int barWidth = BarWidth();
  if (barWidth <= 0) return;

  painter.setPen(palette().color(QPalette::WindowText));
  for (int hour = 0; hour <= 24; hour += 3) {
    const int x = kLabelWidth + static_cast<int>(hour / 24.0 * barWidth + 0.5);
    painter.drawText(QRect(x - 12, 0, 24, chart::kHourRuler), Qt::AlignCenter, QString::number(hour));
  }

  for (std::size_t i = 0; i < days_.size(); ++i) {
    const QRect row = RowRect(i);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, row.top(), kLabelWidth - 6, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     DayLabel(days_[i].date));
    // What the stretches leave is the part of today still to come.
    painter.fillRect(row, chart::kFuture);
    // Online last, over its neighbours: a session shorter than a pixel
    // still shows.
    for (const bool online : {false, true}) {
      for (const DaySegment& segment : days_[i].segments) {
        if ((segment.presence == Presence::Online) != online) continue;
        const QRect rect = SegmentRect(i, segment);
        if (segment.presence == Presence::NotWatched) {
          chart::FillNotWatched(painter, rect);
        } else {
          painter.fillRect(rect, online ? chart::kOnline : chart::kOffline);
        }
      }
    }
    painter.setPen(kGrid);
    for (int hour = 3; hour < 24; hour += 3) {
      const int x = row.left() + static_cast<int>(hour / 24.0 * barWidth + 0.5);
      painter.drawLine(x, row.top(), x, row.bottom());
    }
  }
}

const DaySegment* HistoryTimeline::SegmentAt(const QPoint& at, std::size_t* index) const {
  if (BarWidth() <= 0) return nullptr;
  for (std::size_t i = 0; i < days_.size(); ++i) {
    if (!RowRect(i).contains(at)) continue;
    // Online first, as it is drawn over the others.
    for (const bool online : {true, false}) {
      for (const DaySegment& segment : days_[i].segments) {
        if ((segment.presence == Presence::Online) == online && SegmentRect(i, segment).contains(at)) {
          *index = i;
          return &segment;
        }
      }
    }
  }
  return nullptr;
}

QString HistoryTimeline::TextAt(const QPoint& at) const {
  std::size_t index = 0;
  const DaySegment* segment = SegmentAt(at, &index);
  return segment != nullptr ? SegmentText(days_[index], *segment) : QString();
}

bool HistoryTimeline::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  std::size_t index = 0;
  if (const DaySegment* segment = SegmentAt(help->pos(), &index)) {
    // Out of the stretch's rectangle the tooltip goes, and the next one's
    // comes.
    QToolTip::showText(help->globalPos(), SegmentText(days_[index], *segment), this,
                       SegmentRect(index, *segment));
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

}  // namespace umbra::ui
