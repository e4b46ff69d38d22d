#include "base/local_time.h"

#include <ctime>

#include "base/local_epoch.h"

namespace umbra {

LocalDateTime LocalNow() { return LocalAtEpochSeconds(static_cast<long long>(_time64(nullptr))); }

}  // namespace umbra
