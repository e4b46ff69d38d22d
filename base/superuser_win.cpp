#include "base/superuser.h"

#include <windows.h>

namespace umbra::os {

// Windows' counterpart of root: a process whose token is elevated (run as
// administrator).
bool RunsAsSuperuser() noexcept {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated;
}

}  // namespace umbra::os
