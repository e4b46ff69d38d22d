#pragma once
// A stretch of a number's history cut by what the history says of it: online,
// offline, or not watched at all. The timeline paints these, its tooltips and
// its description for screen readers tell them, so all three agree.

#include <vector>

namespace umbra {

enum class Presence {
  Online,
  Offline,
  // No scan covered it (watched_time.h): whatever the number did then, the
  // program was not asking, so it is no time online or offline.
  NotWatched,
};

struct DaySegment {
  long long start = 0;  // inclusive, seconds since the epoch
  long long end = 0;    // exclusive
  Presence presence = Presence::Offline;
  bool operator==(const DaySegment&) const = default;
};

// [from, to), up to `now` and no further, in stretches that follow on one
// another without gap or overlap, neighbours never alike: the `watched`
// stretches (online and offline, sorted, apart) where they fall, and not
// watched between them.
std::vector<DaySegment> DaySegments(const std::vector<DaySegment>& watched, long long from, long long to,
                                    long long now);

}  // namespace umbra
