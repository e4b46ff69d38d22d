#include "history/history_sessions.h"

namespace umbra {

std::optional<long long> OnlineSession::Seconds() const {
  if (!end) return std::nullopt;
  return *end - start;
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
