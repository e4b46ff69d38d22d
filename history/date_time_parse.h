#pragma once
// Reading back the date-time texts that start the program's history and
// event-log lines, whatever regional format wrote them and whatever the
// regional format is now.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/local_time.h"

namespace umbra {

// Which of the two numbers before a date's year is the day: 05/06/2026 is
// 5 June read day first, May 6 read month first.
enum class DayMonthOrder { DayFirst, MonthFirst };

// A date-time text as read, before the lines of its file have told in which
// order its day and month stand.
struct DateTimeReading {
  // The date and time; the day first where the text could be read either way.
  LocalDateTime at;
  // Two different numbers of 12 or less before the year (05/06/2026): read
  // month first, `at`'s day and month change places.
  bool eitherWay = false;
  // The order the text itself shows: two numbers before the year, one of
  // them past 12 (13/06/2026, 06/13/2026), so that only one order names a
  // date. Nothing where the year comes first or the order is not shown.
  std::optional<DayMonthOrder> shows;

  // The date and time with the day and the month as `order` reads them.
  LocalDateTime In(DayMonthOrder order) const;
};

// Reads every form the program has written a date-time text in, whatever
// the regional format now (the texts are GBK):
// - its own: "2026/12/11 3:41:30" and "2026/12/10 20:34:05" (C and Chinese
//   locales, old and new), glibc's Chinese "2026年12月11日 03时41分30秒" and
//   "2026-12-11 03:41:30";
// - the short date and long time of the other regional formats, on Linux
//   (glibc's %x and %X) and Windows: the year first ("2026/12/11",
//   "2026-12-11", "2026.12.11", "2026年12月11日") or last, four digits or
//   two ("12/11/2026", "11.12.2026", "11/12/26", where 69 to 99 are 19xx and
//   the rest 20xx, as POSIX reads %y); a 24-hour clock or a 12-hour one
//   with AM/PM, am/pm, a.m./p.m., 上午/下午, 午前/午後 or πμ/μμ before or
//   after the time ("08:41:11 PM", "下午 08时41分11秒"); ":" or "." between
//   the hour, minutes and seconds, or the Chinese and Japanese units
//   (时/時/點/点, 分, 秒), which go with a date in units;
// - and in each, the date alone, which stands for midnight.
// The hour has one digit or two, minutes and seconds two. Nothing for any
// other text, or for a date or time that does not exist (2月30日, 24:00:00).
std::optional<DateTimeReading> ReadDateTimeText(std::string_view gbk);
// The same into `reading`, for the lines of a file: false for no date-time.
bool ReadDateTimeText(std::string_view gbk, DateTimeReading& reading);

// The date-time texts that start the lines of one file, read one after
// another: the lines of a day share their date's text, which is read once
// and then only compared. Two days are kept, for a file whose lines take
// turns in two forms (written by two versions of the program).
class DateTimeTextReader {
 public:
  // The longest date-time text `text` starts with, into `reading`: its
  // length; 0 for none. A text that is one whole gives what
  // ReadDateTimeText gives for it.
  std::size_t ReadAt(std::string_view text, DateTimeReading& reading);

 private:
  struct Day {
    std::string text;      // a date read before a time, with its blank
    DateTimeReading date;  // that date read, at midnight
    bool inUnits = false;
  };
  std::array<Day, 2> days_;
  std::size_t latest_ = 0;  // the day read last
};

// The date and time a text names: ReadDateTimeText's, with the day and the
// month in `order`. A text that shows the other order names nothing, and so
// does one that could be read either way where no order is given.
// utcOffsetSeconds stays 0.
std::optional<LocalDateTime> ParseDateTimeText(std::string_view gbk,
                                               std::optional<DayMonthOrder> order = std::nullopt);

// The same for a text already read.
std::optional<LocalDateTime> InOrder(const DateTimeReading& reading, std::optional<DayMonthOrder> order);

}  // namespace umbra
