#pragma once
// The key to the history view's charts: a swatch for each of the three
// looks both charts share (在线, 离线, 未查询或没有记录), and the heatmap's
// scale from never online through a pale green to the timeline's green. Its
// tooltip tells how time without a record of the watching is counted.

#include <QWidget>
#include <array>

namespace umbra::ui {

class HistoryLegend : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryLegend(QWidget* parent = nullptr);

  // Its groups wrap onto more lines where the width is short.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

  // The shares the scale shows, pale to full.
  static const std::array<double, 5>& ScaleShares();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays the legend out in `width`, painting it when `painter` is given;
  // returns the size it takes.
  QSize Lay(QPainter* painter, int width) const;
};

}  // namespace umbra::ui
