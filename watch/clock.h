#pragma once
// The watch's clock: the moment each line it writes is dated with. Tests set
// it; the program reads the machine's.

#include "base/local_time.h"

namespace umbra {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() = 0;
};

// The machine's local clock.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() override { return LocalNow(); }
};

}  // namespace umbra
