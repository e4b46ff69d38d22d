#include "base/local_time.h"

#include <ctime>

#include "base/local_epoch.h"

namespace umbra {

LocalDateTime LocalNow() { return LocalAtEpochSeconds(static_cast<long long>(std::time(nullptr))); }

}  // namespace umbra
