#include "base/local_time.h"

#include <ctime>

#include "base/local_epoch.h"

namespace umbra {

// time_t is 64 bits wide on every system the program is built for, the
// Windows build's C runtime included.
static_assert(sizeof(std::time_t) == 8);

LocalDateTime LocalNow() { return LocalAtEpochSeconds(static_cast<long long>(std::time(nullptr))); }

}  // namespace umbra
