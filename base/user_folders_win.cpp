#include "base/user_folders.h"

#include <windows.h>

#include <string>

#include "base/wide_text_win.h"

namespace umbra::os {

// Windows keeps the user's program settings in the roaming application
// data folder (%APPDATA%), where the desktop's rules would say ~/.config.
std::optional<std::string> UserConfigFolder() {
  wchar_t folder[MAX_PATH * 4];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder, sizeof folder / sizeof folder[0]);
  if (length == 0 || length >= sizeof folder / sizeof folder[0]) return std::nullopt;
  return WideToUtf8(std::wstring_view(folder, length));
}

}  // namespace umbra::os
