#pragma once
// What the watch needs from whatever shows it: the window, the console, or a
// test's recording fake. All texts are GBK bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/local_time.h"
#include "watch/clock.h"

namespace umbra {

enum class WatchList {
  Online,
  Offline,
  EventLog,
};

// One line of the event log, with the parts it was made of, so that a front
// end can tell more than the line itself (a notification, a JSON record).
// The views point into texts that live only for the call.
struct EventLine {
  enum class Kind {
    Change,   // a number whose state code changed
    Failure,  // a scan that failed
  };
  Kind kind = Kind::Change;
  LocalDateTime at;             // the moment the line's date-time text names
  std::string_view number;      // Change: the number text
  std::string_view stateCode;   // Change: the new state code ("1" online, "0" offline)
  std::string_view eventText;   // Change: "在线!", "离线", "上线了!!!" or "隐身中!"
  std::string_view message;     // Failure: the error's message
  // Failure: what failed, for those who tell the user in words of their own
  // (the line itself is the same for all).
  enum class FailureKind {
    EndpointUnreachable,  // no answer: the connection, the name, the time limit
    EndpointError,        // an answer, but an error status or a reply that does not fit
    HistoryWrite,         // a history line that could not be written
  };
  FailureKind failure = FailureKind::EndpointError;
  std::string_view text;        // the whole line as the event log shows it
};

class WatchView {
 public:
  virtual ~WatchView() = default;
  // The numbers field and the refresh-time box, read anew at every use.
  virtual std::string NumbersText() = 0;
  virtual std::string RefreshText() = 0;
  // Whether the numbers field is empty. A view that holds the text tells
  // without handing over a copy of what may be megabytes.
  virtual bool NumbersTextIsEmpty() { return NumbersText().empty(); }
  // Empties the online or the offline list; nothing ever empties the event
  // log.
  virtual void ClearList(WatchList list) = 0;
  // Appends a number at the end of the online or the offline list and selects
  // it, which also scrolls it into view.
  virtual void AppendAndSelect(WatchList list, std::string_view line) = 0;
  // Appends a line at the end of the event log and selects it.
  virtual void AppendEvent(const EventLine& line) = 0;
  // The plain message box: modal, returns when the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  // Whether Query and Stop can be pressed.
  virtual void SetQueryEnabled(bool enabled) = 0;
  virtual void SetStopEnabled(bool enabled) = 0;
};

// The watch's refresh timer. Setting a value it already holds does
// nothing; setting a new one restarts the period from that moment when the
// timer is enabled. An enabled timer with interval 0 never ticks.
class RefreshTimer {
 public:
  virtual ~RefreshTimer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetInterval(std::uint32_t milliseconds) = 0;
};

}  // namespace umbra
