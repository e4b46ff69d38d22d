#include "watch/history_failure_lines.h"

#include "history/date_time_text.h"

namespace umbra {

std::string HistoryFailureLines::MoreFiles(std::size_t more) {
  if (more == 0) return {};
  std::string digits = std::to_string(more);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return " (and " + digits + " more history file" + (more == 1 ? ")" : "s)");
}

void HistoryFailureLines::Add(const HistoryWriter::Failure& failure, const LocalDateTime& at, WatchReport& report) {
  const auto known = causes_.find(failure.cause);
  if (known != causes_.end()) {
    Cause& cause = known->second;
    if (!failure.record && failure.number != cause.first) cause.others.insert(failure.number);
    return;
  }
  Cause cause;
  cause.event = report.events.size();
  cause.message = failure.message;
  if (!failure.record) cause.first = failure.number;
  report.events.push_back(
      EventLine::Failure(at, DateTimeText(at), failure.message, EventLine::FailureKind::HistoryWrite,
                         EventLine::FailureCause::HistoryFile));
  causes_.emplace(failure.cause, std::move(cause));
}

void HistoryFailureLines::Finish(WatchReport& report) {
  for (const auto& [text, cause] : causes_) {
    if (cause.others.empty() || cause.event >= report.events.size()) continue;
    EventLine& line = report.events[cause.event];
    line = EventLine::Failure(line.at(), line.DateTimeText(), cause.message + MoreFiles(cause.others.size()),
                              EventLine::FailureKind::HistoryWrite, EventLine::FailureCause::HistoryFile);
  }
  causes_.clear();
}

}  // namespace umbra
