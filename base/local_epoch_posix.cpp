#include "base/local_epoch.h"

#include <ctime>

#include "base/broken_down_time.h"

namespace umbra {

long long LocalToEpochSeconds(const LocalDateTime& local) {
  std::tm tm = ToBrokenDownTime(local);
  return static_cast<long long>(std::mktime(&tm));
}

LocalDateTime LocalAtEpochSeconds(long long epochSeconds) {
  const auto at = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&at, &tm);
  return FromBrokenDownTime(tm, static_cast<int>(tm.tm_gmtoff));
}

}  // namespace umbra
