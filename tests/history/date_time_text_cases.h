#pragma once
// The date-time texts the program's users know: the year, the month and the
// day without leading zeros, the hour without one, minutes and seconds with
// two digits. POSIX gives them under the C locale and the Chinese ones,
// Windows under the zh-CN regional format.

#include <ostream>
#include <string>

#include "base/local_time.h"

namespace umbra {

struct TextCase {
  LocalDateTime at;
  std::string text;
};
inline void PrintTo(const TextCase& c, std::ostream* os) { *os << c.text; }

inline const TextCase kProgramsOwnForm[] = {
    {{2026, 12, 10, 20, 34, 5}, "2026/12/10 20:34:05"},
    {{2026, 12, 11, 3, 41, 30}, "2026/12/11 3:41:30"},
    {{2027, 1, 2, 0, 0, 1}, "2027/1/2 0:00:01"},
    {{2027, 1, 2, 23, 59, 59}, "2027/1/2 23:59:59"},
    {{2027, 10, 9, 9, 5, 0}, "2027/10/9 9:05:00"},
    // At exactly midnight the blank and the time are left out.
    {{2027, 1, 2, 0, 0, 0}, "2027/1/2"},
};

}  // namespace umbra
