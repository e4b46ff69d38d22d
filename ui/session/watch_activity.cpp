#include "ui/session/watch_activity.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/local_time.h"
#include "ui/form/gbk_text.h"
#include "history/date_time_text.h"
#include "watch/watch_texts.h"

namespace umbra::ui {

QString DateTimeTextOf(const EventLine& line) {
  // The line is the date-time text and a tail the parts spell out; what
  // stands before that tail is the text exactly as the line shows it.
  std::string tail;
  if (line.kind == EventLine::Kind::Change) {
    tail = std::string(texts::kLineSeparator) + std::string(line.number) + std::string(line.eventText);
  } else {
    tail = texts::LoadFailedPrefix() + std::string(line.message);
  }
  if (line.text.size() >= tail.size() && line.text.substr(line.text.size() - tail.size()) == tail) {
    return FromGbk(std::string(line.text.substr(0, line.text.size() - tail.size())));
  }
  return FromGbk(DateTimeText(line.at));
}

WatchActivity::WatchActivity(QObject* parent) : QObject(parent) {}

void WatchActivity::ListCleared(WatchList list) {
  if (list == WatchList::Online) {
    online_ = 0;
    firstOnline_.clear();
    // The numbers to come are about those of the last scan: room for them
    // at once rather than growing the set step by step.
    listed_.online.clear();
    listed_.online.reserve(settledListed_.online.size());
    // The lists are emptied as the scan's changes are made, right after its
    // reply and history lines: the tooltip's time of the scan, to the second
    // or so.
    listedAt_ = FromGbk(DateTimeText(LocalNow()));
  } else if (list == WatchList::Offline) {
    offline_ = 0;
    listed_.offline.clear();
    listed_.offline.reserve(settledListed_.offline.size());
  }
  ScanPartSeen();
}

void WatchActivity::NumberListed(WatchList list, std::string_view number) {
  const QByteArray bytes(number.data(), static_cast<qsizetype>(number.size()));
  if (list == WatchList::Online) {
    if (++online_ <= kFirstOnlineNamed) firstOnline_.push_back(bytes);
    listed_.online.insert(bytes);
  } else if (list == WatchList::Offline) {
    ++offline_;
    listed_.offline.insert(bytes);
  }
  ScanPartSeen();
}

void WatchActivity::EventAppended(const EventLine& line) {
  if (line.kind == EventLine::Kind::Change) {
    WatchChange change;
    change.number = FromGbk(std::string(line.number));
    change.numberGbk = QByteArray(line.number.data(), static_cast<qsizetype>(line.number.size()));
    change.eventText = FromGbk(std::string(line.eventText));
    change.dateTimeText = DateTimeTextOf(line);
    change.online = line.stateCode == "1";
    emit ChangeSeen(change);
  } else {
    failedInThisScan_ = true;
    error_ = FromGbk(std::string(line.message));
    failedAt_ = DateTimeTextOf(line);
    const bool kindSeen = std::any_of(failures_.begin(), failures_.end(),
                                      [&line](const ScanFailure& seen) { return seen.kind == line.failure; });
    if (!kindSeen) failures_.push_back(ScanFailure{line.failure, FromGbk(std::string(line.text))});
  }
  ScanPartSeen();
}

void WatchActivity::ScanPartSeen() { partsSeen_ = true; }

void WatchActivity::ScanApplied() {
  if (partsSeen_) Settle();
}

void WatchActivity::Settle() {
  partsSeen_ = false;
  ScanOutcome outcome;
  outcome.failed = failedInThisScan_;
  outcome.error = failedInThisScan_ ? error_ : QString();
  outcome.dateTimeText = failedInThisScan_ ? failedAt_ : listedAt_;
  outcome.online = online_;
  outcome.offline = offline_;
  outcome.listedAt = listedAt_;
  outcome.firstOnline = firstOnline_;
  settledListed_ = listed_;
  outcome.listed = settledListed_;
  outcome.failures = std::exchange(failures_, {});
  failedInThisScan_ = false;
  error_.clear();
  failedAt_.clear();
  emit ScanSettled(outcome);
}

}  // namespace umbra::ui
