#pragma once
// What the user's regional settings say about texts the program writes: the
// short date, the long time, and the system's own error texts. All results
// are GBK bytes, whatever character set the locale uses.

#include <string>

#include "base/local_time.h"

namespace umbra {

// The date in the short date format of the current time locale: "2026/1/2"
// under a Chinese locale and under the C locale, the locale's own numeric
// date otherwise, always with the year's four digits ("13/12/2026" where the
// locale itself writes "13/12/26"): a history file keeps its dates for
// years, and read back they must name one year.
std::string ShortDateText(const LocalDateTime& at);

// The time of day, with seconds, in the long time format of the current
// time locale: "3:41:30" under a Chinese locale and under the C locale, the
// locale's own time otherwise.
std::string LongTimeText(const LocalDateTime& at);

// Where the short date of the current time locale puts the day: before
// the month (13/12/2026, 13.12.2026), after it (12/13/2026), or neither
// before the year (2026/12/13, the program's own form).
enum class ShortDateOrder { YearFirst, DayBeforeMonth, MonthBeforeDay };
ShortDateOrder CurrentShortDateOrder();

// The system's text for an error number, worded in the current locale and
// converted from its character set; a character GBK lacks becomes "?".
// Every text from the system that users see goes through here.
std::string SystemErrorText(int error);

}  // namespace umbra
