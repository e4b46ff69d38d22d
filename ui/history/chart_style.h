#pragma once
// What the history view's two charts share, so that they line up and a
// colour means the same in both: the hour ruler above them, the margin on
// their right, the width an hour asks for, and the colours of time online
// and of time with no record.

#include <QColor>

namespace umbra::ui::chart {

// The ruler's height above the rows, with the hours written in it.
inline constexpr int kHourRuler = 16;
inline constexpr int kRightMargin = 10;
// An hour's width as the charts would like it, and the least they can do
// with.
inline constexpr int kPreferredHourWidth = 18;
inline constexpr int kLeastHourWidth = 8;

inline const QColor kOnline(46, 158, 79);
// Hours that no line of the history covers.
inline const QColor kNoRecord(236, 236, 236);

}  // namespace umbra::ui::chart
