#include "base/regional_format.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/gbk.h"
#include "base/wide_text_win.h"

// The user's regional settings as Windows keeps them: the short date and the
// long time of the user's locale (zh-CN: "2026/12/12" and "21:22:30"), and
// the system's own wording of errors.

namespace umbra {

namespace {

SYSTEMTIME ToSystemTime(const LocalDateTime& at) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(at.year);
  time.wMonth = static_cast<WORD>(at.month);
  time.wDay = static_cast<WORD>(at.day);
  time.wHour = static_cast<WORD>(at.hour);
  time.wMinute = static_cast<WORD>(at.minute);
  time.wSecond = static_cast<WORD>(at.second);
  return time;
}

std::string ToGbk(const wchar_t* text, int lengthWithNul) {
  if (lengthWithNul <= 1) return std::string();
  return Utf8ToGbk(os::WideToUtf8(std::wstring_view(text, static_cast<std::size_t>(lengthWithNul - 1))));
}

// The Windows error that words an errno value the core reports; 0 where
// Windows has none.
DWORD WindowsErrorFor(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EMFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOTDIR:
      return ERROR_DIRECTORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return 0;
  }
}

}  // namespace

std::string ShortDateText(const LocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  wchar_t text[128];
  const int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 128, nullptr);
  return ToGbk(text, n);
}

std::string LongTimeText(const LocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  wchar_t text[128];
  const int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text, 128);
  return ToGbk(text, n);
}

std::string SystemErrorText(int error) {
  const DWORD windowsError = WindowsErrorFor(error);
  if (windowsError != 0) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, windowsError, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (n > 0 && text != nullptr) {
      std::wstring_view message(text, n);
      // Windows ends its texts with a line break.
      while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.remove_suffix(1);
      }
      std::string gbk = Utf8ToGbk(os::WideToUtf8(message));
      LocalFree(text);
      return gbk;
    }
    if (text != nullptr) LocalFree(text);
  }
  // The C runtime's English text for the rest.
  return Utf8ToGbk(std::strerror(error));
}

}  // namespace umbra
