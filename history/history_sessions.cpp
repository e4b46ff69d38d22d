#include "history/history_sessions.h"

namespace umbra {

KnownState LastKnownState(const std::vector<HistoryEvent>& events) {
  if (events.empty()) return KnownState::Unknown;
  return events.back().StartsSession() ? KnownState::Online : KnownState::Offline;
}

}  // namespace umbra
