#pragma once
// The history charts told in words: the tooltip of a stretch of the
// timeline, and descriptions of both charts that carry what they show, for
// screen readers and anyone who would rather read than look.

#include <QString>
#include <vector>

#include "history/day_segments.h"
#include "history/history_stats.h"

namespace umbra::ui {

// 在线, 离线, 未查询或没有记录: the legend's words too.
QString PresenceName(Presence presence);

// "12-11 周五 在线 09:00–12:00（3小时00分）"; a stretch up to the next
// midnight ends at 24:00.
QString SegmentText(const TimelineDay& day, const DaySegment& segment);

// A line a day, newest first as drawn: the times online and their total,
// and the time not watched, e.g.
// "12-09 周三：在线 20:00–22:30，共2小时30分；未查询或没有记录 00:00–20:00".
QString TimelineDescription(const std::vector<TimelineDay>& days);

// "35%"; "不到1%" for a share online too small to round to one.
QString ShareText(double share);

// A line a weekday, Monday first: each hour online with its share, e.g.
// "周三：20时 100%、22时 50%"; "从不在线" for a weekday watched but never
// online, "没有记录" for one never watched.
QString HeatmapDescription(const WeekHourGrid& grid);

}  // namespace umbra::ui
