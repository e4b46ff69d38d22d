#pragma once
// A number's history read against the time it was watched (watched_time.h):
// online and offline only where a scan covered it, and its online sessions
// cut where the watched time ends. What the history view, the statistics,
// the CSV export and umbrascope-history all count.

#include <functional>
#include <optional>
#include <vector>

#include "history/day_segments.h"
#include "history/history_reader.h"
#include "history/history_sessions.h"
#include "history/watched_time.h"

namespace umbra {

// Reads a number's changes one at a time, in the order of its file, and
// hands on what they show as soon as it is settled: stretches online and
// offline (sorted, apart, neighbours of one presence joined) and sessions.
// Only the stretch and the session under way are held, so a file of any
// length costs no more. A moment written before the line above it (the
// clock was put back) is taken as that line's moment.
class PresenceWalk {
 public:
  using OnStretch = std::function<void(const DaySegment& stretch)>;
  using OnSession = std::function<void(const OnlineSession& session)>;

  // Either may be empty, for a reader that needs only the other.
  PresenceWalk(WatchedSpans recorded, OnStretch onStretch, OnSession onSession);

  void Take(const HistoryEvent& event);
  // The history has ended: what was watched after its last line is counted,
  // and the session open then ends where that watched time ends.
  void Finish();

 private:
  void Cover(long long from, long long to);
  // `written`: the moment `at` as a line wrote it.
  void Line(const HistoryEvent& event, long long at, const LocalDateTime& written);
  // `said`: the moment as its line wrote it, where there is one.
  void StartSession(long long at, const LocalDateTime* said, bool byChange);
  void EndSession(long long at, const LocalDateTime* said, bool byChange);
  void Stretch(long long start, long long end, Presence presence);

  WatchedTime watched_;
  OnStretch onStretch_;
  OnSession onSession_;
  std::vector<TimeSpan> spans_;  // kept for the next line
  std::optional<long long> last_;  // the last line's moment
  LocalDateTime lastAt_;           // the same as written
  enum class State { Unknown, Online, Offline } state_ = State::Unknown;
  bool covered_ = false;  // some time has been watched
  long long frontier_ = 0;  // where the watched time seen so far ends
  bool sessionOpen_ = false;
  OnlineSession session_;
  std::optional<DaySegment> stretch_;  // the one that may still grow
};

// All of it at once.
struct NumberPresence {
  // Online and offline stretches, sorted and apart; between them, and before
  // and after them, the number was not watched.
  std::vector<DaySegment> watched;
  std::vector<OnlineSession> sessions;
  KnownState state = KnownState::Unknown;  // as the last line left it
};

NumberPresence PresenceOf(const std::vector<HistoryEvent>& events, const WatchedSpans& recorded);

}  // namespace umbra
