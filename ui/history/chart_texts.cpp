#include "ui/history/chart_texts.h"

#include <QStringList>
#include <cmath>

#include "base/local_epoch.h"
#include "ui/history/history_table_model.h"
#include "ui/history/history_timeline.h"
#include "ui/history/weekday_name.h"

namespace umbra::ui {

namespace {

// The day's clock at `at`: the end of the day is 24:00, not the next day's
// 00:00.
QString ClockText(const TimelineDay& day, long long at) {
  if (at >= day.end) return QStringLiteral("24:00");
  const LocalDateTime local = LocalAtEpochSeconds(at);
  return QStringLiteral("%1:%2").arg(local.hour, 2, 10, QLatin1Char('0')).arg(local.minute, 2, 10, QLatin1Char('0'));
}

QString RangeText(const TimelineDay& day, const DaySegment& segment) {
  return QStringLiteral("%1–%2").arg(ClockText(day, segment.start), ClockText(day, segment.end));
}

QString DayDescription(const TimelineDay& day) {
  QStringList online;
  QStringList notWatched;
  long long onlineSeconds = 0;
  long long notWatchedSeconds = 0;
  for (const DaySegment& segment : day.segments) {
    if (segment.presence == Presence::Online) {
      online.push_back(RangeText(day, segment));
      onlineSeconds += segment.end - segment.start;
    } else if (segment.presence == Presence::NotWatched) {
      notWatched.push_back(RangeText(day, segment));
      notWatchedSeconds += segment.end - segment.start;
    }
  }
  const QString label = DayLabel(day.date) + QStringLiteral("：");
  const QString none = PresenceName(Presence::NotWatched);
  if (notWatchedSeconds == day.pastEnd - day.start) return label + none;
  QString text = online.isEmpty() ? QStringLiteral("没有在线")
                                  : QStringLiteral("在线 %1，共%2")
                                        .arg(online.join(QStringLiteral("、")), OnlineDurationText(onlineSeconds));
  if (!notWatched.isEmpty()) text += QStringLiteral("；%1 %2").arg(none, notWatched.join(QStringLiteral("、")));
  return label + text;
}

}  // namespace

QString PresenceName(Presence presence) {
  switch (presence) {
    case Presence::Online: return QStringLiteral("在线");
    case Presence::Offline: return QStringLiteral("离线");
    case Presence::NotWatched: break;
  }
  return QStringLiteral("未查询或没有记录");
}

QString SegmentText(const TimelineDay& day, const DaySegment& segment) {
  return QStringLiteral("%1 %2 %3（%4）")
      .arg(DayLabel(day.date), PresenceName(segment.presence), RangeText(day, segment),
           OnlineDurationText(segment.end - segment.start));
}

QString TimelineDescription(const std::vector<TimelineDay>& days) {
  QStringList lines;
  for (auto day = days.rbegin(); day != days.rend(); ++day) lines.push_back(DayDescription(*day));
  return lines.join(QLatin1Char('\n'));
}

QString ShareText(double share) {
  const long long percent = std::llround(share * 100);
  if (percent == 0 && share > 0) return QStringLiteral("不到1%");
  return QStringLiteral("%1%").arg(percent);
}

QString HeatmapDescription(const WeekHourGrid& grid) {
  QStringList lines;
  for (int weekday = 0; weekday < 7; ++weekday) {
    QStringList hours;
    bool watched = false;
    for (int hour = 0; hour < 24; ++hour) {
      const std::optional<double> share = grid.Share(weekday, hour);
      watched = watched || share.has_value();
      if (share && *share > 0) hours.push_back(QStringLiteral("%1时 %2").arg(hour).arg(ShareText(*share)));
    }
    const QString text = !hours.isEmpty() ? hours.join(QStringLiteral("、"))
                         : watched        ? QStringLiteral("从不在线")
                                          : QStringLiteral("没有记录");
    lines.push_back(QStringLiteral("%1：%2").arg(WeekdayName(weekday), text));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace umbra::ui
