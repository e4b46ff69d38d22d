#pragma once
// The history view's heatmap: seven rows of weekdays, 24 hours across, each
// cell as green as the share of its watched time the number was online, in
// the timeline's looks: an hour never online is offline's grey-blue, one
// never watched is hatched.

#include <QWidget>

#include "history/history_stats.h"

namespace umbra::ui {

class HistoryHeatmap : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryHeatmap(QWidget* parent = nullptr);

  // The accessible description follows.
  void SetGrid(const WeekHourGrid& grid);
  const WeekHourGrid& Grid() const { return grid_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect CellRect(int weekday, int hour) const;

  WeekHourGrid grid_;
};

}  // namespace umbra::ui
