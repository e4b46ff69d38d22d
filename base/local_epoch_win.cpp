#include "base/local_epoch.h"

#include <ctime>

// The C runtime's 64-bit calls: the local time zone is the system's, or the
// TZ variable's when it is set. Windows' struct tm has no offset from UTC;
// it is the local date and time read as UTC, less the moment.

namespace umbra {

long long LocalToEpochSeconds(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's rules say whether summer time applies
  return static_cast<long long>(_mktime64(&tm));
}

LocalDateTime LocalAtEpochSeconds(long long epochSeconds) {
  const auto at = static_cast<__time64_t>(epochSeconds);
  std::tm tm{};
  if (_localtime64_s(&tm, &at) != 0) return LocalDateTime{1970, 1, 1, 0, 0, 0, 0};
  std::tm asUtc = tm;
  const long long offset = static_cast<long long>(_mkgmtime64(&asUtc)) - epochSeconds;
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min,         tm.tm_sec,     static_cast<int>(offset)};
}

}  // namespace umbra
