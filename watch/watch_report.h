#pragma once
// What one call of the watch did (a start, a tick, a stop), as one value that
// every front end draws its own way: the window's lists and boxes, the
// console's lines, the notifications, the tray, the history view. The watch
// never calls a front end; it hands back a report, and a front end that
// draws it in the order below shows what the program has always shown, in
// the order it has always shown it. All texts are GBK bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.h"
#include "history/time_span.h"

namespace umbra {

// The numbers field and the refresh-time box as the user left them when
// acting (Query, a tick). The watch reads them for the length of the call.
struct WatchInputs {
  std::string_view numbers;
  std::string_view refresh;
};

// The same two texts, kept: what a front end reads from its fields and hands
// to a watch on another thread.
struct WatchFields {
  std::string numbers;
  std::string refresh;
  WatchInputs Inputs() const { return {numbers, refresh}; }
};

// The online or the offline list: number texts in the order the scan listed
// them. One text holds them all, joined by ",", with where each ends: a
// number may hold a "," itself (behind a lead byte), so the text is never
// cut again, and a list of many thousands is one buffer.
class NumberList {
 public:
  void Append(std::string_view number);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 1;
    return std::string_view(joined_).substr(start, ends_[i] - start);
  }
  // Every number, joined by ",".
  const std::string& Joined() const { return joined_; }

  template <typename Take>
  void ForEach(Take&& take) const {
    std::size_t start = 0;
    for (const std::size_t end : ends_) {
      take(std::string_view(joined_).substr(start, end - start));
      start = end + 1;
    }
  }

 private:
  std::string joined_;
  std::vector<std::size_t> ends_;
};

// The two lists as a scan left them, once its reply came: they are emptied
// then and filled entry by entry, each new line selected, so each list's last
// line is the selected one (none in an empty list). A scan that failed on
// an entry leaves the lines of the entries before it.
struct ScanLists {
  LocalDateTime at;  // when the reply came
  NumberList online;
  NumberList offline;
};

// One line of the event log, with the parts it was made of, so that a front
// end can tell more than the line itself (a notification, a JSON record).
class EventLine {
 public:
  enum class Kind {
    Change,   // a number whose state code changed
    Failure,  // something in a scan failed
  };
  // What failed, for those who tell the user in words of their own (the
  // line itself is the same for all).
  enum class FailureKind {
    EndpointUnreachable,  // no answer: the connection, the name, the time limit
    EndpointError,        // an answer, but an error status or a reply that does not fit
    HistoryWrite,         // a history line that could not be written
  };
  // Why, as far as the program can tell, for those who say it in plain
  // words (the notifications); the line keeps the exact message.
  enum class FailureCause {
    Other,
    ConnectionRefused,   // nobody listens at the endpoint's address
    HostNotFound,        // the endpoint's name has no address
    TimedOut,            // the endpoint did not answer in time
    NetworkUnreachable,  // no way to the endpoint's network or host
    ConnectionReset,     // the connection broke off
    ClosedByServer,      // the endpoint closed the connection without an answer
    ErrorStatus,         // the endpoint answered with an error status
    ReplyDoesNotFit,     // an answer that is no presence reply
    HistoryFile,         // a history file could not be written
  };

  // "<date-time>-----<number><event text>", the state code beside it.
  static EventLine Change(const LocalDateTime& at, std::string_view dateTimeText, std::string_view number,
                          std::string_view stateCode, std::string_view eventText);
  // "<date-time>---远程数据加载失败----错误代码:<message>".
  static EventLine Failure(const LocalDateTime& at, std::string_view dateTimeText, std::string_view message,
                           FailureKind kind, FailureCause cause = FailureCause::Other);

  Kind kind() const { return kind_; }
  FailureKind failure() const { return failure_; }
  FailureCause cause() const { return cause_; }
  // The moment the line's date-time text names.
  const LocalDateTime& at() const { return at_; }

  // The whole line as the event log shows it.
  std::string_view Text() const { return std::string_view(bytes_).substr(0, lineSize_); }
  // The date-time text the line starts with.
  std::string_view DateTimeText() const { return Text().substr(0, dateTimeSize_); }
  // Change: the number text, its new state code ("1" online, "0" offline)
  // and the event text ("在线!", "离线", "上线了!!!" or "隐身中!").
  std::string_view Number() const;
  std::string_view StateCode() const { return std::string_view(bytes_).substr(lineSize_); }
  std::string_view EventText() const;
  // Failure: the error's message.
  std::string_view Message() const;

 private:
  EventLine() = default;

  Kind kind_ = Kind::Change;
  FailureKind failure_ = FailureKind::EndpointError;
  FailureCause cause_ = FailureCause::Other;
  LocalDateTime at_;
  // The line, then a change's state code: the parts are where they stand in
  // the line, so a scan of many changes keeps one buffer per line.
  std::string bytes_;
  std::uint32_t lineSize_ = 0;
  std::uint32_t dateTimeSize_ = 0;
  std::uint32_t numberSize_ = 0;
};

// The refresh timer as the watch wants it: the front end's timer follows it
// by the timer's rules (timer_rules.h), so a value it holds already changes
// nothing and a new one restarts the period from the moment it is followed.
struct TimerSetting {
  bool enabled = false;
  std::uint32_t interval = 100;  // milliseconds; the timer's design-time interval

  friend bool operator==(const TimerSetting&, const TimerSetting&) = default;
};

// What a call of the watch did. A front end draws it in this order, which is
// the order the watch did it in: the lists, the event lines, the buttons and
// the timer, the message, the error.
struct WatchReport {
  // Set when the call ran a scan past its input checks.
  bool scanned = false;
  // Set when a reply came: the lists as they now stand. Without it, the
  // lists stay as they were.
  std::optional<ScanLists> lists;
  // The lines to append to the event log, in order; the last one is
  // selected. Nothing ever empties the event log.
  std::vector<EventLine> events;
  // Whether Query and Stop can be pressed.
  bool queryEnabled = true;
  bool stopEnabled = false;
  TimerSetting timer;
  // The plain message box's text, shown once the above stands.
  std::optional<std::string> message;
  // An error that ends the call (a refresh time that is no integer when a
  // tick reads it again): shown as any error a handler lets escape, last.
  std::optional<std::string> error;
  // History lines that could not be written yet and wait for a later scan.
  std::size_t keptHistoryLines = 0;
  // Set by a scan whose reply came: since when this watch has had the
  // numbers of its lists in view without a break, and until when (the end
  // of this scan), in seconds since the epoch. The watch record has it too,
  // but written only every few minutes while it lasts.
  std::optional<TimeSpan> watched;

  // Until when, in milliseconds since the epoch, the lists of this report
  // say what the numbers are now: two refresh periods after their reply,
  // time enough for a working watch to list them again. Past it, a view
  // that said "online now" would claim what no scan has seen since.
  // Nothing without lists.
  std::optional<long long> ListsCurrentUntilMs() const;

  // Whether the scan wrote a failure line.
  bool Failed() const;
  // The scan's failure lines' kinds, each once, in the order first met.
  std::vector<EventLine::FailureKind> FailureKinds() const;
  // The first failure line of that kind; nullptr when none.
  const EventLine* FirstFailure(EventLine::FailureKind kind) const;
};

}  // namespace umbra
