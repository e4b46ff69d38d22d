#include "base/local_epoch.h"

#include <ctime>

#include "base/broken_down_time.h"

// The C runtime's 64-bit calls: the local time zone is the system's, or the
// TZ variable's when it is set. Windows' struct tm has no offset from UTC;
// it is the local date and time read as UTC, less the moment.

namespace umbra {

long long LocalToEpochSeconds(const LocalDateTime& local) {
  std::tm tm = ToBrokenDownTime(local);
  return static_cast<long long>(_mktime64(&tm));
}

LocalDateTime LocalAtEpochSeconds(long long epochSeconds) {
  const auto at = static_cast<__time64_t>(epochSeconds);
  std::tm tm{};
  if (_localtime64_s(&tm, &at) != 0) return LocalDateTime{1970, 1, 1, 0, 0, 0, 0};
  std::tm asUtc = tm;
  const long long offset = static_cast<long long>(_mkgmtime64(&asUtc)) - epochSeconds;
  return FromBrokenDownTime(tm, static_cast<int>(offset));
}

}  // namespace umbra
