#pragma once
// What the history view's charts and their legend share, so that they line
// up and a look means the same everywhere: the hour ruler above them, the
// margin on their right, the width an hour asks for, and the three looks of
// time online, offline and not watched (or with no record), with the
// heatmap's greens between the first two.

#include <QColor>

class QPainter;
class QRect;

namespace umbra::ui::chart {

// The ruler's height above the rows, with the hours written in it.
inline constexpr int kHourRuler = 16;
inline constexpr int kRightMargin = 10;
// An hour's width as the charts would like it, and the least they can do
// with.
inline constexpr int kPreferredHourWidth = 18;
inline constexpr int kLeastHourWidth = 8;

inline const QColor kOnline(46, 158, 79);
// Grey-blue: watched and not online. Darker than a blank so that a day
// offline reads as a fact, not as missing.
inline const QColor kOffline(186, 198, 214);
// The palest green, an hour online now and then: visibly green beside
// offline's grey-blue, never a white that looks like nothing.
inline const QColor kRarelyOnline(178, 222, 186);
// Time the history does not cover, hatched so that it is never taken for
// time offline.
inline const QColor kNotWatchedGround(248, 248, 248);
inline const QColor kNotWatchedHatch(178, 178, 178);
// The rest of today, which has not happened yet.
inline const QColor kFuture(252, 252, 252);

// Hatches `rect`. The hatch is laid on the widget's own grid, so that cells
// side by side continue one another's lines.
void FillNotWatched(QPainter& painter, const QRect& rect);

// The heatmap's colour for an hour online for `share` of its watched time:
// offline's colour for never, from kRarelyOnline up to kOnline for the rest.
QColor ShareColor(double share);

}  // namespace umbra::ui::chart
