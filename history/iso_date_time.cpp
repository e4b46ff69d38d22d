#include "history/iso_date_time.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace umbra {

namespace {

// "00" to "99" one after another: a pair of digits is copied rather than
// divided out, eight times a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Two digits at `out`, of a value from 0 to 99.
char* TwoDigits(char* out, int value) {
  std::memcpy(out, &kDigitPairs[static_cast<std::size_t>(value) * 2], 2);
  return out + 2;
}

}  // namespace

std::string IsoDateTime(const LocalDateTime& at) {
  std::string text;
  AppendIsoDateTime(text, at);
  return text;
}

void AppendIsoDateTime(std::string& text, const LocalDateTime& at) {
  const int offsetMinutes = std::abs(at.utcOffsetSeconds) / 60;
  const bool usual = at.year >= 0 && at.year <= 9999 && at.month >= 0 && at.month <= 99 && at.day >= 0 &&
                     at.day <= 99 && at.hour >= 0 && at.hour <= 99 && at.minute >= 0 && at.minute <= 99 &&
                     at.second >= 0 && at.second <= 99 && offsetMinutes / 60 <= 99;
  if (!usual) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", at.year,
                                at.month, at.day, at.hour, at.minute, at.second,
                                at.utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    text.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  // A file of many millions of lines is printed with one of these per
  // line: written digit by digit, not through printf's format.
  char digits[25];
  char* out = TwoDigits(TwoDigits(digits, at.year / 100), at.year % 100);
  *out++ = '-';
  out = TwoDigits(out, at.month);
  *out++ = '-';
  out = TwoDigits(out, at.day);
  *out++ = 'T';
  out = TwoDigits(out, at.hour);
  *out++ = ':';
  out = TwoDigits(out, at.minute);
  *out++ = ':';
  out = TwoDigits(out, at.second);
  *out++ = at.utcOffsetSeconds < 0 ? '-' : '+';
  out = TwoDigits(out, offsetMinutes / 60);
  *out++ = ':';
  out = TwoDigits(out, offsetMinutes % 60);
  text.append(digits, static_cast<std::size_t>(out - digits));
}

}  // namespace umbra
