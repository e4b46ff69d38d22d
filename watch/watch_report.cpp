#include "watch/watch_report.h"

#include <algorithm>

#include "base/local_epoch.h"
#include "history/event_texts.h"
#include "watch/watch_texts.h"

namespace umbra {

namespace {

constexpr std::size_t kSeparatorSize = sizeof texts::kLineSeparator - 1;

}  // namespace

void NumberList::Append(std::string_view number) {
  if (!ends_.empty()) joined_ += ',';
  joined_ += number;
  ends_.push_back(joined_.size());
}

EventLine EventLine::Change(const LocalDateTime& at, std::string_view dateTimeText, std::string_view number,
                            std::string_view stateCode, std::string_view eventText) {
  EventLine line;
  line.kind_ = Kind::Change;
  line.at_ = at;
  line.bytes_.reserve(dateTimeText.size() + kSeparatorSize + number.size() + eventText.size() +
                      stateCode.size());
  line.bytes_.append(dateTimeText).append(texts::kLineSeparator).append(number).append(eventText);
  line.lineSize_ = static_cast<std::uint32_t>(line.bytes_.size());
  line.bytes_.append(stateCode);
  line.dateTimeSize_ = static_cast<std::uint32_t>(dateTimeText.size());
  line.numberSize_ = static_cast<std::uint32_t>(number.size());
  return line;
}

EventLine EventLine::Failure(const LocalDateTime& at, std::string_view dateTimeText, std::string_view message,
                             FailureKind kind, FailureCause cause) {
  EventLine line;
  line.kind_ = Kind::Failure;
  line.failure_ = kind;
  line.cause_ = cause;
  line.at_ = at;
  const std::string& prefix = texts::LoadFailedPrefix();
  line.bytes_.reserve(dateTimeText.size() + prefix.size() + message.size());
  line.bytes_.append(dateTimeText).append(prefix).append(message);
  line.lineSize_ = static_cast<std::uint32_t>(line.bytes_.size());
  line.dateTimeSize_ = static_cast<std::uint32_t>(dateTimeText.size());
  return line;
}

std::string_view EventLine::Number() const {
  if (kind_ != Kind::Change) return {};
  return Text().substr(dateTimeSize_ + kSeparatorSize, numberSize_);
}

std::string_view EventLine::EventText() const {
  if (kind_ != Kind::Change) return {};
  return Text().substr(dateTimeSize_ + kSeparatorSize + numberSize_);
}

std::string_view EventLine::Message() const {
  if (kind_ != Kind::Failure) return {};
  return Text().substr(dateTimeSize_ + texts::LoadFailedPrefix().size());
}

bool WatchReport::Failed() const {
  return std::any_of(events.begin(), events.end(),
                     [](const EventLine& line) { return line.kind() == EventLine::Kind::Failure; });
}

std::vector<EventLine::FailureKind> WatchReport::FailureKinds() const {
  std::vector<EventLine::FailureKind> kinds;
  for (const EventLine& line : events) {
    if (line.kind() != EventLine::Kind::Failure) continue;
    if (std::find(kinds.begin(), kinds.end(), line.failure()) == kinds.end()) kinds.push_back(line.failure());
  }
  return kinds;
}

const EventLine* WatchReport::FirstFailure(EventLine::FailureKind kind) const {
  for (const EventLine& line : events) {
    if (line.kind() == EventLine::Kind::Failure && line.failure() == kind) return &line;
  }
  return nullptr;
}

std::optional<long long> WatchReport::ListsCurrentUntilMs() const {
  if (!lists) return std::nullopt;
  return LocalToEpochSeconds(lists->at) * 1000 + 2 * static_cast<long long>(timer.interval);
}

}  // namespace umbra
