#include "base/superuser.h"

#include <unistd.h>

namespace umbra::os {

bool RunsAsSuperuser() noexcept { return geteuid() == 0; }

}  // namespace umbra::os
