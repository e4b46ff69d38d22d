#include "history/history_sessions.h"

#include <algorithm>
#include <utility>

namespace umbra {

std::optional<long long> OnlineSession::Seconds() const {
  if (!end) return std::nullopt;
  return *end - start;
}

std::optional<OnlineSession> SessionBuilder::Take(const HistoryEvent& event) {
  // Called for every line of a file: the session it ends is made where it
  // is returned, not copied on the way.
  if (event.StartsSession()) {
    if (!open_) open_.emplace(OnlineSession{event.epochSeconds, std::nullopt, event.at, std::nullopt});
    return std::nullopt;
  }
  if (!open_) return std::nullopt;
  std::optional<OnlineSession> ended = open_;
  open_.reset();
  OnlineSession& session = *ended;
  session.end = std::max(event.epochSeconds, session.start);
  session.endAt = event.epochSeconds < session.start ? session.startAt : event.at;
  return ended;
}

std::optional<OnlineSession> SessionBuilder::Finish() { return std::exchange(open_, std::nullopt); }

std::vector<OnlineSession> OnlineSessions(const std::vector<HistoryEvent>& events) {
  std::vector<OnlineSession> sessions;
  SessionBuilder builder;
  for (const HistoryEvent& event : events) {
    if (auto session = builder.Take(event)) sessions.push_back(*session);
  }
  if (auto open = builder.Finish()) sessions.push_back(*open);
  return sessions;
}

KnownState LastKnownState(const std::vector<HistoryEvent>& events) {
  if (events.empty()) return KnownState::Unknown;
  return events.back().StartsSession() ? KnownState::Online : KnownState::Offline;
}

}  // namespace umbra
