#pragma once
// A stretch of time in seconds since the epoch.

namespace umbra {

struct TimeSpan {
  long long start = 0;
  long long end = 0;
  bool operator==(const TimeSpan&) const = default;
};

}  // namespace umbra
