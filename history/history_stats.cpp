#include "history/history_stats.h"

#include <algorithm>

#include "base/local_epoch.h"
#include "history/civil_days.h"

namespace umbra {

namespace {

long long LocalMidnight(int year, int month, int day) {
  return LocalToEpochSeconds(LocalDateTime{year, month, day, 0, 0, 0, 0});
}

// The watched stretches that reach into [from, to), each cut to it.
template <typename Take>
void ForEachWatchedWithin(const NumberPresence& presence, long long from, long long to, Take&& take) {
  const std::vector<DaySegment>& watched = presence.watched;
  auto stretch = std::upper_bound(watched.begin(), watched.end(), from,
                                  [](long long moment, const DaySegment& s) { return moment < s.end; });
  for (; stretch != watched.end() && stretch->start < to; ++stretch) {
    take(std::max(stretch->start, from), std::min(stretch->end, to), stretch->presence);
  }
}

}  // namespace

std::vector<TimeSpan> OnlineSpansWithin(const NumberPresence& presence, long long from, long long to) {
  std::vector<TimeSpan> spans;
  ForEachWatchedWithin(presence, from, to, [&spans](long long start, long long end, Presence what) {
    if (what == Presence::Online && start < end) spans.push_back({start, end});
  });
  return spans;
}

long long OnlineSecondsWithin(const NumberPresence& presence, long long from, long long to) {
  long long seconds = 0;
  for (const TimeSpan& span : OnlineSpansWithin(presence, from, to)) seconds += span.end - span.start;
  return seconds;
}

std::vector<TimelineDay> Timeline(const NumberPresence& presence, long long now, int days) {
  const LocalDateTime today = LocalAtEpochSeconds(now);
  std::vector<TimelineDay> timeline;
  for (int back = days - 1; back >= 0; --back) {
    TimelineDay day;
    // Out-of-range days roll over into the months before.
    day.start = LocalMidnight(today.year, today.month, today.day - back);
    day.end = LocalMidnight(today.year, today.month, today.day - back + 1);
    day.date = LocalAtEpochSeconds(day.start);
    day.pastEnd = std::min(day.end, now);
    day.online = OnlineSpansWithin(presence, day.start, day.pastEnd);
    day.segments = DaySegments(presence.watched, day.start, day.pastEnd, now);
    timeline.push_back(std::move(day));
  }
  return timeline;
}

std::optional<double> WeekHourGrid::Share(int weekday, int hour) const {
  const long long watched = observed[static_cast<std::size_t>(weekday)][static_cast<std::size_t>(hour)];
  if (watched <= 0) return std::nullopt;
  return static_cast<double>(online[static_cast<std::size_t>(weekday)][static_cast<std::size_t>(hour)]) /
         static_cast<double>(watched);
}

int Weekday(const LocalDateTime& date) {
  // 1970-01-01 was a Thursday.
  const long long days = DaysFromCivil(date.year, date.month, date.day);
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

WeekHourGrid WeekHourOnline(const NumberPresence& presence, long long from, long long now) {
  WeekHourGrid grid;
  ForEachWatchedWithin(presence, from, now, [&grid](long long start, long long end, Presence what) {
    for (long long t = start; t < end;) {
      const LocalDateTime local = LocalAtEpochSeconds(t);
      // The next local hour begins where this one's minutes and seconds run
      // out.
      const long long cellEnd = std::min(t - local.minute * 60 - local.second + 3600, end);
      const auto weekday = static_cast<std::size_t>(Weekday(local));
      const auto hour = static_cast<std::size_t>(local.hour);
      grid.observed[weekday][hour] += cellEnd - t;
      if (what == Presence::Online) grid.online[weekday][hour] += cellEnd - t;
      t = cellEnd;
    }
  });
  return grid;
}

HistorySummary Summarize(const NumberPresence& presence, long long now) {
  HistorySummary summary;
  summary.state = presence.state;
  if (!presence.sessions.empty()) summary.lastSeenOnline = presence.sessions.back().end;
  summary.onlineSecondsLastWeek = OnlineSecondsWithin(presence, now - 7 * kSecondsPerDay, now);
  return summary;
}

}  // namespace umbra
