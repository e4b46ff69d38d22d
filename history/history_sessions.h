#pragma once
// Times online, as a history file's changes give them.

#include <optional>
#include <vector>

#include "base/local_time.h"
#include "history/history_reader.h"

namespace umbra {

struct OnlineSession {
  long long start = 0;           // seconds since the epoch
  std::optional<long long> end;  // nothing while the file ends with it still online
  LocalDateTime startAt;
  std::optional<LocalDateTime> endAt;

  // Its length; nothing while it is still open.
  std::optional<long long> Seconds() const;
};

// "在线!" and "上线了!!!" start a session, "离线" and "隐身中!" end it. A
// start while a session is open changes nothing (no end was seen in between,
// as after a restart of the watch), an end with none open neither. A
// session still open at the last line stays open: the file does not say when
// it ended. An end written before its start (the clock was put back) gives
// a session of no length, never a negative one.
std::vector<OnlineSession> OnlineSessions(const std::vector<HistoryEvent>& events);

// The same sessions, one change at a time, for changes read as a stream:
// nothing but the open session is held.
class SessionBuilder {
 public:
  // The session this change ends, if it ends one: held here until the next
  // change is taken. Called for every line of a file, so the session is
  // filled in where it is held rather than returned by value, whose copies
  // cost more than reading the line.
  // Inline: a stream of changes calls it in its loop over a batch.
  const OnlineSession* Take(const HistoryEvent& event) {
    if (event.StartsSession()) {
      if (!open_) {
        open_ = true;
        session_.start = event.epochSeconds;
        session_.startAt = event.at;
        session_.end.reset();
        session_.endAt.reset();
      }
      return nullptr;
    }
    if (!open_) return nullptr;
    open_ = false;
    if (event.epochSeconds < session_.start) {
      session_.end = session_.start;
      session_.endAt = session_.startAt;
    } else {
      session_.end = event.epochSeconds;
      session_.endAt = event.at;
    }
    return &session_;
  }
  // The session still open after the last change, if one is.
  std::optional<OnlineSession> Finish();

 private:
  OnlineSession session_;  // the open one; once ended, the one Take gave
  bool open_ = false;
};

enum class KnownState {
  Unknown,  // no change recorded
  Online,
  Offline,
};

// The state the last recorded change left the number in.
KnownState LastKnownState(const std::vector<HistoryEvent>& events);

}  // namespace umbra
