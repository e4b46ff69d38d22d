#pragma once
// The history view's timeline: a row per day, the 24 hours across, each day
// in stretches online, offline and not watched, each with a tooltip of its
// times and length.

#include <QWidget>
#include <vector>

#include "history/history_stats.h"

namespace umbra::ui {

class HistoryTimeline : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryTimeline(QWidget* parent = nullptr);

  // Oldest first; drawn with the newest day on top. The accessible
  // description follows.
  void SetDays(std::vector<TimelineDay> days);
  const std::vector<TimelineDay>& Days() const { return days_; }

  // The text of the stretch drawn at `at`; empty where none is.
  QString TextAt(const QPoint& at) const;
  // The bar of days_[index].
  QRect RowRect(std::size_t index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int BarWidth() const;
  // A stretch's part of its day's bar; time online is at least a pixel
  // wide, so that a short session still shows.
  QRect SegmentRect(std::size_t index, const DaySegment& segment) const;
  // The stretch drawn at `at` and its day's index, or null.
  const DaySegment* SegmentAt(const QPoint& at, std::size_t* index) const;

  std::vector<TimelineDay> days_;
};

// "12-11 周五"
QString DayLabel(const LocalDateTime& date);

}  // namespace umbra::ui
