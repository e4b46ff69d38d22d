#pragma once
// Times online, as a history file's changes and the time it was watched
// give them (number_presence.h).

#include <vector>

#include "base/local_time.h"
#include "history/history_reader.h"

namespace umbra {

// A stretch of watched time in which the number was online. "在线!" and
// "上线了!!!" start one, "离线" and "隐身中!" end it; where the watched time
// ends with the number still online, so does the session, at the last moment
// it was seen online, and where watched time begins with it online (a watch
// started again without a new line), a session begins. A session may last
// no time at all: a line that found the number online, with no watched time
// after it.
struct OnlineSession {
  long long start = 0;  // seconds since the epoch
  long long end = 0;
  LocalDateTime startAt;
  LocalDateTime endAt;
  // Whether a line said so. Otherwise the session began where the watched
  // time began, or ended where it ended.
  bool startedByChange = true;
  bool endedByChange = true;

  long long Seconds() const { return end - start; }
};

enum class KnownState {
  Unknown,  // no change recorded
  Online,
  Offline,
};

// The state the last recorded change left the number in.
KnownState LastKnownState(const std::vector<HistoryEvent>& events);

}  // namespace umbra
