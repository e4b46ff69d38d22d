#include "base/environment_variables.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "base/system_call_error.h"
#include "base/wide_text_win.h"

namespace umbra::os {

// Through the C runtime, which keeps its own copy for getenv() and passes the
// change on to the system's environment for the processes started later.
// The C runtime takes an empty value as "remove the variable".
void SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) throw SystemCallError(EINVAL);
  const int error = _wputenv_s(Utf8ToWide(name).c_str(), Utf8ToWide(value).c_str());
  if (error != 0) throw SystemCallError(error);
}

}  // namespace umbra::os
