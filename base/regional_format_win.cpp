#include "base/regional_format.h"

#include <windows.h>

#include <cstring>
#include <optional>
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

// The user's date or time picture ("M/d/yyyy", "h:mm:ss tt") as the
// strftime pattern that reads it back; nothing for a picture with parts the
// reader does not read (month and day names, eras, quoted text).
std::optional<std::string> StrftimePattern(const std::wstring& picture) {
  std::string pattern;
  for (std::size_t i = 0; i < picture.size();) {
    const wchar_t c = picture[i];
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    switch (c) {
      case L'y': pattern += run >= 3 ? "%Y" : "%y"; break;
      case L'M': if (run > 2) return std::nullopt; pattern += "%m"; break;
      case L'd': if (run > 2) return std::nullopt; pattern += "%d"; break;
      case L'H': pattern += "%H"; break;
      case L'h': pattern += "%I"; break;
      case L'm': pattern += "%M"; break;
      case L's': pattern += "%S"; break;
      case L't': pattern += "%p"; break;
      case L'g': case L'\'': return std::nullopt;
      default:
        if (c > 0x7F) return std::nullopt;
        pattern.append(run, static_cast<char>(c));
    }
  }
  return pattern;
}

std::wstring LocaleText(LCTYPE what) {
  wchar_t text[128];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 128);
  return n > 1 ? std::wstring(text, static_cast<std::size_t>(n - 1)) : std::wstring();
}

}  // namespace

std::optional<RegionalPatterns> CurrentRegionalPatterns() {
  const std::optional<std::string> date = StrftimePattern(LocaleText(LOCALE_SSHORTDATE));
  const std::optional<std::string> time = StrftimePattern(LocaleText(LOCALE_STIMEFORMAT));
  if (!date || !time) return std::nullopt;
  // The program's own form needs no pattern.
  if (*date == "%Y/%m/%d" && *time == "%H:%M:%S") return std::nullopt;
  const auto gbk = [](const std::wstring& text) { return Utf8ToGbk(os::WideToUtf8(text)); };
  return RegionalPatterns{*date, *time, gbk(LocaleText(LOCALE_S1159)), gbk(LocaleText(LOCALE_S2359))};
}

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
