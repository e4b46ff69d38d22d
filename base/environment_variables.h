#pragma once
// Setting the process's environment variables, which the libraries it loads
// read at their start (the browser engine's flags and sandbox switch).

#include <string>

namespace umbra::os {

// Sets `name` to `value`, replacing what it held, for this process and the
// processes it starts from now on. Call it before other threads start: the
// environment is not guarded against a concurrent reader. Throws
// SystemCallError when the system refuses (an empty name, a name with "=",
// no memory left).
void SetEnvironmentVariableTo(const std::string& name, const std::string& value);

}  // namespace umbra::os
