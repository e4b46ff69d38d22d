#include "base/environment_variables.h"

#include <cerrno>
#include <cstdlib>

#include "base/system_call_error.h"

namespace umbra::os {

void SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
  if (setenv(name.c_str(), value.c_str(), 1) != 0) throw SystemCallError(errno);
}

}  // namespace umbra::os
