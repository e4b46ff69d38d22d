#pragma once
// The date-time text that starts every event-log and history line, and the
// history line itself: written here, beside the reader that reads them back.

#include <string>
#include <string_view>

#include "base/local_time.h"

namespace umbra {

// The short date of the current LC_TIME locale (its year always of four
// digits), a blank and the time with seconds, as GBK bytes; at exactly
// 00:00:00 the date alone. Under a Chinese locale and under the C locale the
// form is "2027/1/2 3:41:30".
std::string DateTimeText(const LocalDateTime& at);

// A history file's line without its line end: the date-time text, "-----"
// and the event text. The number is not repeated: the file is the number's.
std::string HistoryLineText(const LocalDateTime& at, std::string_view eventText);

}  // namespace umbra
