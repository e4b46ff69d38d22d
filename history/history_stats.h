#pragma once
// What the history view shows of a number: time online in a span, a
// day-by-day timeline, and the share of watched time online per weekday and
// hour. Times are seconds since the epoch; days and hours are the machine's
// local ones. Only watched time counts (number_presence.h): time no scan
// covered is neither online nor offline.

#include <array>
#include <optional>
#include <vector>

#include "base/local_time.h"
#include "history/day_segments.h"
#include "history/history_sessions.h"
#include "history/number_presence.h"
#include "history/time_span.h"

namespace umbra {

inline constexpr long long kSecondsPerDay = 24 * 60 * 60;

// The time online that falls in [from, to), sorted, apart.
std::vector<TimeSpan> OnlineSpansWithin(const NumberPresence& presence, long long from, long long to);

long long OnlineSecondsWithin(const NumberPresence& presence, long long from, long long to);

struct TimelineDay {
  LocalDateTime date;  // year, month and day of the row
  long long start = 0;  // the day's local midnight
  long long end = 0;    // the next day's
  long long pastEnd = 0;  // `now` on the present day, else `end`
  std::vector<TimeSpan> online;
  // [start, pastEnd) whole: online, offline and not watched.
  std::vector<DaySegment> segments;
};

// The `days` local days up to and including the day of `now`, oldest first.
std::vector<TimelineDay> Timeline(const NumberPresence& presence, long long now, int days);

// Seconds watched and seconds online per weekday (0 Monday .. 6 Sunday) and
// local hour of day.
struct WeekHourGrid {
  std::array<std::array<long long, 24>, 7> observed{};
  std::array<std::array<long long, 24>, 7> online{};

  // The share of the watched time that was online; nothing for an hour never
  // watched.
  std::optional<double> Share(int weekday, int hour) const;
};

// Over [from, now).
WeekHourGrid WeekHourOnline(const NumberPresence& presence, long long from, long long now);

// 0 Monday .. 6 Sunday.
int Weekday(const LocalDateTime& date);

struct HistorySummary {
  KnownState state = KnownState::Unknown;
  // The last moment it was seen online: the end of its last session;
  // nothing when it never was.
  std::optional<long long> lastSeenOnline;
  long long onlineSecondsLastWeek = 0;  // the 7 days up to `now`
};

HistorySummary Summarize(const NumberPresence& presence, long long now);

}  // namespace umbra
