#include "base/regional_format.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/gbk.h"
#include "base/wide_text_win.h"
#include "base/windows_errors_win.h"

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

std::wstring LocaleText(LCTYPE what) {
  wchar_t text[128];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 128);
  return n > 1 ? std::wstring(text, static_cast<std::size_t>(n - 1)) : std::wstring();
}

// The user's short date picture ("M/d/yy") with the year's digits made
// four ("M/d/yyyy"); text in quotes is left as it is.
std::wstring WithFourDigitYear(const std::wstring& picture) {
  std::wstring four;
  bool quoted = false;
  for (std::size_t i = 0; i < picture.size();) {
    const wchar_t c = picture[i];
    if (c == L'\'') quoted = !quoted;
    std::size_t run = 1;
    while (!quoted && c == L'y' && i + run < picture.size() && picture[i + run] == L'y') ++run;
    four.append(!quoted && c == L'y' && run < 3 ? std::wstring(L"yyyy") : picture.substr(i, run));
    i += run;
  }
  return four;
}

// The first of the year, the month and the day in the user's short date
// picture, outside quoted text.
ShortDateOrder OrderOfPicture(const std::wstring& picture) {
  bool quoted = false;
  for (const wchar_t c : picture) {
    if (c == L'\'') quoted = !quoted;
    if (quoted) continue;
    if (c == L'y') return ShortDateOrder::YearFirst;
    if (c == L'M') return ShortDateOrder::MonthBeforeDay;
    if (c == L'd') return ShortDateOrder::DayBeforeMonth;
  }
  return ShortDateOrder::YearFirst;
}

}  // namespace

ShortDateOrder CurrentShortDateOrder() { return OrderOfPicture(LocaleText(LOCALE_SSHORTDATE)); }

std::string ShortDateText(const LocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  const std::wstring picture = LocaleText(LOCALE_SSHORTDATE);
  const std::wstring four = WithFourDigitYear(picture);
  wchar_t text[128];
  // The user's own short date where its year has four digits, as before.
  const int n = four == picture || picture.empty()
                    ? GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 128, nullptr)
                    : GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, four.c_str(), text, 128, nullptr);
  return ToGbk(text, n);
}

std::string LongTimeText(const LocalDateTime& at) {
  const SYSTEMTIME time = ToSystemTime(at);
  wchar_t text[128];
  const int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text, 128);
  return ToGbk(text, n);
}

std::string SystemErrorText(int error) {
  const DWORD windowsError = os::WindowsErrorFromErrno(error);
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
