#include "history/history_sessions.h"

namespace umbra {

std::optional<long long> OnlineSession::Seconds() const {
  if (!end) return std::nullopt;
  return *end - start;
}

const OnlineSession* SessionBuilder::Take(const HistoryEvent& event) {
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

std::optional<OnlineSession> SessionBuilder::Finish() {
  if (!open_) return std::nullopt;
  open_ = false;
  return session_;
}

std::vector<OnlineSession> OnlineSessions(const std::vector<HistoryEvent>& events) {
  std::vector<OnlineSession> sessions;
  SessionBuilder builder;
  for (const HistoryEvent& event : events) {
    if (const OnlineSession* session = builder.Take(event)) sessions.push_back(*session);
  }
  if (auto open = builder.Finish()) sessions.push_back(*open);
  return sessions;
}

KnownState LastKnownState(const std::vector<HistoryEvent>& events) {
  if (events.empty()) return KnownState::Unknown;
  return events.back().StartsSession() ? KnownState::Online : KnownState::Offline;
}

}  // namespace umbra
