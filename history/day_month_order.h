#pragma once
// Telling, from a history file's own lines, in which order its dates of two
// numbers before the year (05/06/2026) name the day and the month: regional
// formats write either, and the locale that wrote a file need not be the
// one that reads it.

#include <optional>

#include "base/local_time.h"
#include "history/date_time_parse.h"

namespace umbra {

// Follows a file's date-time texts, line after line, until they settle the
// order. A number past 12 before the year settles it at once (13/06/2026 is
// day first). Otherwise the lines' time order does: the program writes a
// file's lines in time order, so the first line that comes after the line
// before it in one reading and before it in the other settles it for that
// one. Lines that go back in both readings (a clock put back) settle nothing.
class DayMonthOrderFinder {
 public:
  void Take(const DateTimeReading& reading);
  // Nothing until the lines taken have settled it.
  std::optional<DayMonthOrder> Order() const { return order_; }

 private:
  std::optional<DayMonthOrder> order_;
  DateTimeReading last_;  // the line taken before
  bool anyTaken_ = false;
};

// Whether `a` is earlier than `b` on the same clock.
bool EarlierOnTheClock(const LocalDateTime& a, const LocalDateTime& b);

}  // namespace umbra
