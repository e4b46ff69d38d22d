#include "history/day_segments.h"

#include <algorithm>

#include "history/history_stats.h"

namespace umbra {

namespace {

void Append(std::vector<DaySegment>& segments, long long start, long long end, Presence presence) {
  if (start >= end) return;
  if (!segments.empty() && segments.back().presence == presence && segments.back().end == start) {
    segments.back().end = end;
    return;
  }
  segments.push_back({start, end, presence});
}

// Time with no session in it: not watched before the first line, offline
// from then on.
void AppendGap(std::vector<DaySegment>& segments, long long start, long long end,
               std::optional<long long> recordedSince) {
  const long long watchedFrom = recordedSince ? std::clamp(*recordedSince, start, end) : end;
  Append(segments, start, watchedFrom, Presence::NotWatched);
  Append(segments, watchedFrom, end, Presence::Offline);
}

}  // namespace

std::vector<DaySegment> DaySegments(const std::vector<OnlineSession>& sessions,
                                    std::optional<long long> recordedSince, long long from, long long to,
                                    long long now) {
  const long long end = std::min(to, now);
  std::vector<DaySegment> segments;
  long long at = from;
  // A clock put back can leave a session before the first line: the line
  // that says it was online wins over the guess that nobody watched.
  for (const TimeSpan& online : OnlineSpansWithin(sessions, from, end, now)) {
    AppendGap(segments, at, online.start, recordedSince);
    Append(segments, online.start, online.end, Presence::Online);
    at = online.end;
  }
  AppendGap(segments, at, end, recordedSince);
  return segments;
}

std::optional<long long> RecordedSince(const std::vector<HistoryEvent>& events) {
  if (events.empty()) return std::nullopt;
  return events.front().epochSeconds;
}

}  // namespace umbra
