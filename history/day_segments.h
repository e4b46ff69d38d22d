#pragma once
// A stretch of a number's history cut by what the history says of it: online,
// offline, or not watched at all. The timeline paints these, its tooltips and
// its description for screen readers tell them, so all three agree.

#include <optional>
#include <vector>

#include "history/history_sessions.h"

namespace umbra {

enum class Presence {
  Online,
  Offline,
  // Before the first line of the history: whatever the number did then, the
  // program was not asking, so it is no time offline.
  NotWatched,
};

struct DaySegment {
  long long start = 0;  // inclusive, seconds since the epoch
  long long end = 0;    // exclusive
  Presence presence = Presence::Offline;
  bool operator==(const DaySegment&) const = default;
};

// [from, to), up to `now` and no further, in stretches that follow on one
// another without gap or overlap, neighbours never alike. Time online is
// what the sessions say (an open one lasts until `now`); other time before
// `recordedSince`, the moment of the history's first line, is not watched,
// and all of it when there is no line at all; the rest is offline.
std::vector<DaySegment> DaySegments(const std::vector<OnlineSession>& sessions,
                                    std::optional<long long> recordedSince, long long from, long long to,
                                    long long now);

// The moment of the history's first line; nothing without one.
std::optional<long long> RecordedSince(const std::vector<HistoryEvent>& events);

}  // namespace umbra
