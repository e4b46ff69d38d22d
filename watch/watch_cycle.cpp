#include "watch/watch_cycle.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/failure_messages.h"
#include "net/socket_error.h"
#include "history/date_time_text.h"
#include "watch/integer_text.h"
#include "watch/presence_query.h"
#include "watch/refresh_period.h"
#include "watch/text_split.h"
#include "watch/watch_texts.h"

namespace umbra {

namespace {

constexpr std::size_t kKeptBodySlack = 1 << 20;

}  // namespace

WatchCycle::WatchCycle(WatchView& view, RefreshTimer& timer, Clock& clock, net::HttpClient& http,
                       std::string endpointBase, std::size_t keptHistoryLimit)
    : view_(view),
      timer_(timer),
      clock_(clock),
      http_(http),
      endpointBase_(std::move(endpointBase)),
      history_(keptHistoryLimit) {}

namespace {

// No answer came (the connection, the name lookup, the time limit), or one
// came that was an error or did not fit.
EventLine::FailureKind FailureKindOf(const std::exception& error) {
  if (dynamic_cast<const net::SocketFailure*>(&error) != nullptr) return EventLine::FailureKind::EndpointUnreachable;
  if (dynamic_cast<const net::HttpError*>(&error) != nullptr && std::string_view(error.what()) == net::kReadTimedOut) {
    return EventLine::FailureKind::EndpointUnreachable;
  }
  return EventLine::FailureKind::EndpointError;
}

}  // namespace

void WatchCycle::Start() {
  if (view_.NumbersTextIsEmpty()) {
    view_.ShowMessage(texts::EmptyNumbers());
    return;
  }
  const std::string refresh = view_.RefreshText();
  if (!IsNumber(refresh)) {
    view_.ShowMessage(texts::BadRefreshTime());
    return;
  }
  timer_.SetInterval(RefreshPeriod(StrToInt(refresh)));
  baselineDone_ = 0;
  // The scan arms the timer itself, so the first tick comes one period after
  // the first scan has finished.
  Scan();
  view_.SetStopEnabled(true);
  view_.SetQueryEnabled(false);
}

void WatchCycle::Tick() {
  Scan();
  // Re-read every tick, so a refresh time changed during a watch takes effect
  // from the end of the next tick. A text that is no integer throws here, on
  // purpose: the user then sees why the watch stopped.
  timer_.SetInterval(RefreshPeriod(StrToInt(view_.RefreshText())));
}

void WatchCycle::Stop() {
  baselineDone_ = 0;
  view_.SetStopEnabled(false);
  view_.SetQueryEnabled(true);
  timer_.SetEnabled(false);
}

void WatchCycle::Scan() {
  std::string numbers = view_.NumbersText();
  if (numbers.empty()) {
    Stop();
    view_.ShowMessage(texts::EmptyNumbers());
    return;
  }
  if (!IsNumber(view_.RefreshText())) {
    Stop();
    view_.ShowMessage(texts::BadRefreshTime());
    return;
  }

  // The numbers field rarely changes between ticks; while it holds what the
  // table was last brought into line with, the table and the address stand.
  if (numbers != statusTable_.NumbersText()) {
    statusTable_.TakeNumbers(std::move(numbers));
    queryUrl_.clear();
  }

  lastScanFailed_ = false;
  // Lines an earlier scan could not write go first, whatever this scan's
  // query brings.
  WriteKeptHistory();
  try {
    if (queryUrl_.empty()) WritePresenceQueryUrl(queryUrl_, endpointBase_, statusTable_);
    http_.Get(queryUrl_, body_);
    view_.ClearList(WatchList::Online);
    view_.ClearList(WatchList::Offline);
    // Entry i answers for row i. Entries beyond the watched numbers answer
    // for nobody: they are not even cut out of the body.
    StatusTable::Walk rows(statusTable_);
    ForEachStateCode(body_, statusTable_.size(), [&](std::string_view stateCode) {
      view_.AppendAndSelect(stateCode == "1" ? WatchList::Online : WatchList::Offline, rows.NextNumber());
      if (!rows.CodeIs(stateCode)) {
        statusTable_.SetStateCode(rows.Row(), stateCode);
        ReportChange(statusTable_[rows.Row()]);
      }
    });
    // A reply far larger than the usual ones leaves a buffer to match;
    // kept, it would hold that memory for the rest of the run.
    if (body_.capacity() > 4 * body_.size() + kKeptBodySlack) std::string().swap(body_);
    if (baselineDone_ == 0) {
      baselineDone_ = 1;
      timer_.SetEnabled(true);
    }
  } catch (const std::exception& e) {
    timer_.SetEnabled(true);
    ReportFailure(e.what(), FailureKindOf(e));
  }
  ReportDroppedHistory();
}

void WatchCycle::WriteKeptHistory() {
  for (const HistoryWriter::Failure& failure : history_.WriteKept()) {
    ReportFailure(failure.message, EventLine::FailureKind::HistoryWrite);
  }
}

void WatchCycle::ReportDroppedHistory() {
  const HistoryWriter::Dropped dropped = history_.TakeDropped();
  if (dropped.count == 0) return;
  ReportFailure("Cannot keep more than " + std::to_string(history_.KeptLimit()) +
                " history lines that could not be written: the oldest " + std::to_string(dropped.count) +
                " were dropped, the first of them " + dropped.first,
                EventLine::FailureKind::HistoryWrite);
}

void WatchCycle::ReportFailure(std::string_view message, EventLine::FailureKind kind) {
  lastScanFailed_ = true;
  EventLine failure;
  failure.kind = EventLine::Kind::Failure;
  failure.failure = kind;
  failure.at = clock_.Now();
  failure.message = message;
  std::string text = DateTimeText(failure.at) + texts::LoadFailedPrefix();
  text.append(message);
  failure.text = text;
  view_.AppendEvent(failure);
}

void WatchCycle::ReportChange(StatusRow row) {
  // The list is chosen by "1", the wording by "0": a code that is neither
  // lands in the offline list but is worded as coming online.
  const std::string& event = row.stateCode == "0"
      ? (baselineDone_ ? texts::WentInvisible() : texts::WentOffline())
      : (baselineDone_ ? texts::CameOnlineAgain() : texts::CameOnline());
  EventLine change;
  change.kind = EventLine::Kind::Change;
  change.at = clock_.Now();
  change.number = row.number;
  change.stateCode = row.stateCode;
  change.eventText = event;
  std::string text = DateTimeText(change.at) + texts::kLineSeparator;
  text.append(row.number).append(event);
  change.text = text;
  view_.AppendEvent(change);
  // The date-time text is taken anew for every line written. A file that
  // cannot be written fails this number alone: the others are still listed
  // and written.
  try {
    history_.Write(row.number, HistoryLineText(clock_.Now(), event));
  } catch (const HistoryFileError& e) {
    ReportFailure(e.what(), EventLine::FailureKind::HistoryWrite);
  }
}

}  // namespace umbra
