#include "history/day_segments.h"

#include <algorithm>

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

}  // namespace

std::vector<DaySegment> DaySegments(const std::vector<DaySegment>& watched, long long from, long long to,
                                    long long now) {
  const long long end = std::min(to, now);
  std::vector<DaySegment> segments;
  long long at = from;
  // The first stretch that ends after `from`.
  auto stretch = std::upper_bound(watched.begin(), watched.end(), from,
                                  [](long long moment, const DaySegment& s) { return moment < s.end; });
  for (; stretch != watched.end() && stretch->start < end; ++stretch) {
    const long long start = std::max(stretch->start, at);
    Append(segments, at, start, Presence::NotWatched);
    Append(segments, start, std::min(stretch->end, end), stretch->presence);
    at = std::max(at, std::min(stretch->end, end));
  }
  Append(segments, at, end, Presence::NotWatched);
  return segments;
}

}  // namespace umbra
