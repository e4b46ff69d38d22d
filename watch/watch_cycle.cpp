#include "watch/watch_cycle.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "base/local_epoch.h"
#include "history/date_time_text.h"
#include "net/failure_messages.h"
#include "net/socket_error.h"
#include "watch/integer_text.h"
#include "watch/presence_query.h"
#include "watch/refresh_period.h"
#include "watch/watch_texts.h"

namespace umbra {

namespace {

constexpr std::size_t kKeptBodySlack = 1 << 20;

using Cause = EventLine::FailureCause;

// Why the exchange failed, from what the client raised: a socket call's
// number, or the client's own texts.
Cause CauseOf(const std::exception& error) {
  if (const auto* socket = dynamic_cast<const net::SocketFailure*>(&error)) {
    switch (socket->Code()) {
      case net::kWsaConnectionRefused: return Cause::ConnectionRefused;
      case net::kWsaHostNotFound: return Cause::HostNotFound;
      case net::kWsaTimedOut: return Cause::TimedOut;
      case net::kWsaConnectionReset: return Cause::ConnectionReset;
      case 10050: case 10051: case 10064: case 10065: return Cause::NetworkUnreachable;
      default: return Cause::Other;
    }
  }
  const std::string_view message = error.what();
  if (dynamic_cast<const ListIndexError*>(&error) != nullptr) return Cause::ReplyDoesNotFit;
  if (dynamic_cast<const net::HttpError*>(&error) == nullptr) return Cause::Other;
  if (message == net::kReadTimedOut) return Cause::TimedOut;
  if (message == net::kConnectionClosedGracefully) return Cause::ClosedByServer;
  // A reply's status line, as the client raises it for any status that is
  // no success.
  if (message.starts_with("HTTP/")) return Cause::ErrorStatus;
  if (message == net::kMaxLineLengthExceeded || message == net::kUndefinedSituation ||
      message == net::kResponseTooLarge || message == net::kInvalidChunkSize) {
    return Cause::ReplyDoesNotFit;
  }
  return Cause::Other;
}

// No answer came (the connection, the name lookup, the time limit), or one
// came that was an error or did not fit.
EventLine::FailureKind FailureKindOf(const std::exception& error) {
  if (dynamic_cast<const net::SocketFailure*>(&error) != nullptr) return EventLine::FailureKind::EndpointUnreachable;
  if (CauseOf(error) == Cause::TimedOut) return EventLine::FailureKind::EndpointUnreachable;
  return EventLine::FailureKind::EndpointError;
}

}  // namespace

WatchCycle::WatchCycle(Clock& clock, net::HttpClient& http, std::string endpointBase,
                       HistoryWriter::Keeping keeping)
    : clock_(clock), http_(http), endpointBase_(std::move(endpointBase)), history_(std::move(keeping)) {}

WatchCycle::~WatchCycle() { EndWatchedSpan(nullptr); }

long long WatchCycle::EpochOf(const LocalDateTime& at) const { return LocalToEpochSeconds(at); }

void WatchCycle::EndWatchedSpan(WatchReport* report) {
  try {
    recorder_.Ended();
  } catch (const HistoryFileError& e) {
    if (report != nullptr) {
      ReportHistoryFailure(HistoryWriter::Failure{std::string(), e.what(), e.Cause(), true}, *report);
    }
  } catch (const std::exception&) {
    // Nothing to tell it to at the end of the program; the span's end is
    // lost, its beginning and checkpoints stand.
  }
}

template <typename Call>
WatchReport WatchCycle::Reported(Call&& call) {
  WatchReport report;
  try {
    call(report);
  } catch (const std::exception& e) {
    report.error = e.what();
  }
  report.queryEnabled = queryEnabled_;
  report.stopEnabled = stopEnabled_;
  report.timer = timer_;
  report.keptHistoryLines = history_.KeptCount();
  return report;
}

WatchReport WatchCycle::Start(const WatchInputs& inputs) {
  return Reported([&](WatchReport& report) {
    if (inputs.numbers.empty()) {
      report.message = texts::EmptyNumbers();
      return;
    }
    if (!IsNumber(inputs.refresh)) {
      report.message = texts::BadRefreshTime();
      return;
    }
    timer_.interval = RefreshPeriod(StrToInt(inputs.refresh));
    baselineDone_ = 0;
    // The scan arms the timer itself, so the first tick comes one period
    // after the first scan has finished.
    ScanInto(inputs, report);
    stopEnabled_ = true;
    queryEnabled_ = false;
  });
}

WatchReport WatchCycle::Tick(const WatchInputs& inputs) {
  return Reported([&](WatchReport& report) {
    ScanInto(inputs, report);
    // Read again every tick, so a refresh time changed during a watch takes
    // effect from the end of the next tick. A text that is no integer ends
    // the tick with its error, on purpose: the user then sees why the watch
    // stopped.
    timer_.interval = RefreshPeriod(StrToInt(inputs.refresh));
  });
}

WatchReport WatchCycle::Stop() {
  return Reported([&](WatchReport& report) { StopInto(report); });
}

WatchReport WatchCycle::Scan(const WatchInputs& inputs) {
  return Reported([&](WatchReport& report) { ScanInto(inputs, report); });
}

void WatchCycle::StopInto(WatchReport& report) {
  EndWatchedSpan(&report);
  historyFailures_.Finish(report);
  baselineDone_ = 0;
  stopEnabled_ = false;
  queryEnabled_ = true;
  timer_.enabled = false;
}

void WatchCycle::ScanInto(const WatchInputs& inputs, WatchReport& report) {
  if (inputs.numbers.empty()) {
    StopInto(report);
    report.message = texts::EmptyNumbers();
    return;
  }
  if (!IsNumber(inputs.refresh)) {
    StopInto(report);
    report.message = texts::BadRefreshTime();
    return;
  }
  report.scanned = true;
  // Lines told in an earlier report, whose call ended by an error, are none
  // of this one's.
  historyFailures_ = HistoryFailureLines();

  // The numbers field rarely changes between ticks; while it holds what the
  // table was last brought into line with, the table and the address stand.
  if (inputs.numbers != statusTable_.NumbersText()) {
    statusTable_.TakeNumbers(std::string(inputs.numbers));
    queryUrl_.clear();
    ++tableChange_;
  }

  // Lines an earlier scan could not write go first, whatever this scan's
  // query brings.
  WriteKeptHistory(report);
  try {
    if (queryUrl_.empty()) WritePresenceQueryUrl(queryUrl_, endpointBase_, statusTable_);
    http_.Get(queryUrl_, body_);
    ScanLists& lists = report.lists.emplace();
    lists.at = clock_.Now();
    // Entry i answers for row i. Entries beyond the watched numbers answer
    // for nobody: they are not even cut out of the body.
    StatusTable::Walk rows(statusTable_);
    ForEachStateCode(body_, statusTable_.size(), [&](std::string_view stateCode) {
      (stateCode == "1" ? lists.online : lists.offline).Append(rows.NextNumber());
      if (!rows.CodeIs(stateCode)) {
        statusTable_.SetStateCode(rows.Row(), stateCode);
        ReportChange(statusTable_[rows.Row()], report);
      }
    });
    // A reply far larger than the usual ones leaves a buffer to match;
    // kept, it would hold that memory for the rest of the run.
    if (body_.capacity() > 4 * body_.size() + kKeptBodySlack) std::string().swap(body_);
    if (baselineDone_ == 0) {
      baselineDone_ = 1;
      timer_.enabled = true;
    }
    // The scan saw every number its lists hold, from its reply until now.
    try {
      recorder_.Scanned(statusTable_, lists.online.size() + lists.offline.size(), tableChange_, EpochOf(lists.at),
                        EpochOf(clock_.Now()));
    } catch (const HistoryFileError& e) {
      ReportHistoryFailure(HistoryWriter::Failure{std::string(), e.what(), e.Cause(), true}, report);
    }
    report.watched = recorder_.Current();
  } catch (const std::exception& e) {
    timer_.enabled = true;
    // A failed scan saw nothing: the watched time ended with the last scan
    // that did.
    EndWatchedSpan(&report);
    ReportFailure(e.what(), FailureKindOf(e), report, CauseOf(e));
  }
  // What could not be written this scan is set aside before the scan ends,
  // so that a killed program loses none of it.
  if (const std::optional<std::string> why = history_.Flush()) {
    ReportFailure(*why, EventLine::FailureKind::HistoryWrite, report, Cause::HistoryFile);
  }
  historyFailures_.Finish(report);
  ReportDroppedHistory(report);
}

void WatchCycle::WriteKeptHistory(WatchReport& report) {
  for (const HistoryWriter::Failure& failure : history_.WriteKept()) ReportHistoryFailure(failure, report);
}

void WatchCycle::ReportHistoryFailure(const HistoryWriter::Failure& failure, WatchReport& report) {
  historyFailures_.Add(failure, clock_.Now(), report);
}

void WatchCycle::ReportDroppedHistory(WatchReport& report) {
  const HistoryWriter::Dropped dropped = history_.TakeDropped();
  if (dropped.count == 0) return;
  ReportFailure("Cannot keep more than " + std::to_string(history_.KeptMemoryLimit()) +
                    " bytes of history lines that could not be written, with nowhere to set them aside: the "
                    "oldest " +
                    std::to_string(dropped.count) + " were dropped, the first of them " + dropped.first,
                EventLine::FailureKind::HistoryWrite, report, Cause::HistoryFile);
}

void WatchCycle::ReportFailure(std::string_view message, EventLine::FailureKind kind, WatchReport& report,
                               EventLine::FailureCause cause) {
  const LocalDateTime at = clock_.Now();
  report.events.push_back(EventLine::Failure(at, DateTimeText(at), message, kind, cause));
}

void WatchCycle::ReportChange(StatusRow row, WatchReport& report) {
  // The list is chosen by "1", the wording by "0": a code that is neither
  // lands in the offline list but is worded as coming online.
  const std::string& event = row.stateCode == "0"
      ? (baselineDone_ ? texts::WentInvisible() : texts::WentOffline())
      : (baselineDone_ ? texts::CameOnlineAgain() : texts::CameOnline());
  const LocalDateTime at = clock_.Now();
  report.events.push_back(EventLine::Change(at, DateTimeText(at), row.number, row.stateCode, event));
  // The date-time text is taken anew for every line written. A file that
  // cannot be written fails this number alone: the others are still listed
  // and written.
  try {
    history_.Write(row.number, HistoryLineText(clock_.Now(), event));
  } catch (const HistoryFileError& e) {
    ReportHistoryFailure(HistoryWriter::Failure{std::string(row.number), e.what(), e.Cause(), false}, report);
  }
}

}  // namespace umbra
