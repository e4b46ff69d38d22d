#include "base/user_folders.h"

#include <windows.h>

#include <string>

#include "base/wide_text_win.h"

namespace umbra::os {

namespace {

std::optional<std::string> FolderFromEnvironment(const wchar_t* variable) {
  wchar_t folder[MAX_PATH * 4];
  const DWORD length = GetEnvironmentVariableW(variable, folder, sizeof folder / sizeof folder[0]);
  if (length == 0 || length >= sizeof folder / sizeof folder[0]) return std::nullopt;
  return WideToUtf8(std::wstring_view(folder, length));
}

}  // namespace

// Windows keeps the user's program settings in the roaming application
// data folder (%APPDATA%), where the desktop's rules would say ~/.config.
std::optional<std::string> UserConfigFolder() { return FolderFromEnvironment(L"APPDATA"); }

// What belongs to this machine alone stays in the local one.
std::optional<std::string> UserStateFolder() { return FolderFromEnvironment(L"LOCALAPPDATA"); }

std::int64_t CurrentProcessId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

}  // namespace umbra::os
