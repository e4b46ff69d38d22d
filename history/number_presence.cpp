#include "history/number_presence.h"

#include <algorithm>
#include <utility>

#include "base/local_epoch.h"

namespace umbra {

PresenceWalk::PresenceWalk(WatchedSpans recorded, OnStretch onStretch, OnSession onSession)
    : watched_(std::move(recorded)), onStretch_(std::move(onStretch)), onSession_(std::move(onSession)) {}

void PresenceWalk::Take(const HistoryEvent& event) {
  const long long at = last_ ? std::max(event.epochSeconds, *last_) : event.epochSeconds;
  if (last_ && !watched_.Recorded() && ProvesWatchSincePreviousLine(event.kind)) {
    // Most lines of a file without a record: watched since the line before.
    Cover(*last_, at);
  } else {
    watched_.UpToLine(last_, at, event.kind, spans_);
    for (const TimeSpan& span : spans_) Cover(span.start, span.end);
  }
  // A moment moved up to the line before it is told as that line's.
  if (at == event.epochSeconds) lastAt_ = event.at;
  Line(event, at, lastAt_);
  last_ = at;
}

void PresenceWalk::Finish() {
  if (last_) {
    watched_.AfterLastLine(*last_, spans_);
    for (const TimeSpan& span : spans_) Cover(span.start, span.end);
  }
  if (sessionOpen_) EndSession(frontier_, nullptr, false);
  if (stretch_ && onStretch_) onStretch_(*stretch_);
  stretch_.reset();
}

void PresenceWalk::Cover(long long from, long long to) {
  const bool goesOn = covered_ && from <= frontier_;
  if (!goesOn) {
    // A break in the watched time ends the session under way where the
    // watched time ended; one that begins while the number is online opens
    // another where it begins again.
    if (sessionOpen_) EndSession(frontier_, nullptr, false);
    // A watch seen again only at a line's own moment is that line's: its
    // change, not the state before the break, says what the number was.
    if (state_ == State::Online && from < to) StartSession(from, nullptr, false);
  }
  const long long start = goesOn ? std::max(from, frontier_) : from;
  if (state_ != State::Unknown && start < to) {
    Stretch(start, to, state_ == State::Online ? Presence::Online : Presence::Offline);
  }
  frontier_ = goesOn ? std::max(frontier_, to) : to;
  covered_ = true;
}

void PresenceWalk::Line(const HistoryEvent& event, long long at, const LocalDateTime& written) {
  // A change, at the moment its line gives (or the line before, where the
  // clock went back).
  const LocalDateTime* said = &written;
  if (event.StartsSession()) {
    // A start while online (a watch started again) changes nothing, but
    // where the session begins with it, the line tells its beginning.
    if (!sessionOpen_) {
      StartSession(at, said, true);
    } else if (session_.start == at && !session_.startedByChange) {
      StartSession(at, said, true);
    }
    state_ = State::Online;
  } else {
    if (sessionOpen_) EndSession(at, said, true);
    state_ = State::Offline;
  }
}

void PresenceWalk::StartSession(long long at, const LocalDateTime* said, bool byChange) {
  sessionOpen_ = true;
  session_.start = at;
  session_.startAt = said != nullptr ? *said : LocalAtEpochSeconds(at);
  session_.startedByChange = byChange;
}

void PresenceWalk::EndSession(long long at, const LocalDateTime* said, bool byChange) {
  sessionOpen_ = false;
  session_.end = at;
  session_.endAt = said != nullptr ? *said : LocalAtEpochSeconds(at);
  session_.endedByChange = byChange;
  if (onSession_) onSession_(session_);
}

void PresenceWalk::Stretch(long long start, long long end, Presence presence) {
  if (stretch_ && stretch_->presence == presence && stretch_->end == start) {
    stretch_->end = end;
    return;
  }
  if (stretch_ && onStretch_) onStretch_(*stretch_);
  stretch_ = DaySegment{start, end, presence};
}

NumberPresence PresenceOf(const std::vector<HistoryEvent>& events, const WatchedSpans& recorded) {
  NumberPresence presence;
  PresenceWalk walk(
      recorded, [&presence](const DaySegment& stretch) { presence.watched.push_back(stretch); },
      [&presence](const OnlineSession& session) { presence.sessions.push_back(session); });
  for (const HistoryEvent& event : events) walk.Take(event);
  walk.Finish();
  presence.state = LastKnownState(events);
  return presence;
}

}  // namespace umbra
