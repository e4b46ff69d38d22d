#pragma once
// Between LocalDateTime and the C library's broken-down time (std::tm), for
// the platform files that hand dates and times to the system's calls and
// take them back.

#include <ctime>

#include "base/local_time.h"

namespace umbra {

// The fields as they are, for mktime and strftime; whether summer time
// applies is left to the zone's rules (tm_isdst -1). The weekday and the day
// of the year are not filled in.
inline std::tm ToBrokenDownTime(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;
  return tm;
}

// A broken-down local time, such as localtime_r gives, with its offset from
// UTC, which not every system keeps in std::tm.
inline LocalDateTime FromBrokenDownTime(const std::tm& tm, int utcOffsetSeconds) {
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min,         tm.tm_sec,     utcOffsetSeconds};
}

}  // namespace umbra
