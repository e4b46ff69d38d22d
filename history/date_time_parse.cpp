#include "history/date_time_parse.h"

#include <array>
#include <cstring>
#include <utility>

namespace umbra {

namespace {

// The GBK bytes of the Chinese and Japanese date and time units.
constexpr std::string_view kYear = "\xC4\xEA";    // 年
constexpr std::string_view kMonth = "\xD4\xC2";   // 月
constexpr std::string_view kDay = "\xC8\xD5";     // 日
constexpr std::string_view kMinute = "\xB7\xD6";  // 分
constexpr std::string_view kSecond = "\xC3\xEB";  // 秒
// 时 (Chinese), 時 (Japanese and traditional Chinese), 點 and 点 (Hong Kong).
constexpr std::array<std::string_view, 4> kHourUnits{"\xCA\xB1", "\x95\x72", "\xFC\x63", "\xB5\xE3"};

// What a short date puts between its numbers, longest first where one
// starts another.
constexpr std::array<std::string_view, 4> kDateSeparators{"/", "-", ". ", "."};

// The words a 12-hour clock names the halves of the day with, in the
// regional formats whose texts GBK can hold. Letters are compared ignoring
// their case (AM, am); no other byte of these words is a letter.
struct HalvesOfTheDay {
  std::string_view morning;
  std::string_view afternoon;
};
constexpr std::array<HalvesOfTheDay, 5> kHalvesOfTheDay{{
    {"AM", "PM"},
    {"A.M.", "P.M."},
    {"\xC9\xCF\xCE\xE7", "\xCF\xC2\xCE\xE7"},  // 上午, 下午
    {"\xCE\xE7\xC7\xB0", "\xCE\xE7\xE1\xE1"},  // 午前, 午後
    {"\xA6\xD0\xA6\xCC", "\xA6\xCC\xA6\xCC"},  // πμ, μμ
}};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DateExists(int year, int month, int day) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= (month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)]);
}

// A two-digit year as POSIX reads %y: 69 to 99 are 19xx, the rest 20xx.
int YearOfTwoDigits(int twoDigits) { return twoDigits + (twoDigits >= 69 ? 1900 : 2000); }

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a byte, its case ignored, starts one of those words: most texts
// have none where one could be, and are told so at once.
constexpr std::array<bool, 256> kStartsHalfOfTheDay = [] {
  std::array<bool, 256> starts{};
  for (const HalvesOfTheDay& words : kHalvesOfTheDay) {
    for (const std::string_view word : {words.morning, words.afternoon}) {
      starts[static_cast<unsigned char>(LowerAscii(word[0]))] = true;
    }
  }
  return starts;
}();

// A text read from its start to its end.
class Walk {
 public:
  explicit Walk(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // Up to `most` digits as a number: how many there were, 0 for none.
  int Digits(int most, int& value) {
    int count = 0;
    value = 0;
    while (count < most && at_ != end_ && static_cast<unsigned char>(*at_ - '0') <= 9) {
      value = value * 10 + (*at_ - '0');
      ++at_;
      ++count;
    }
    return count;
  }

  bool Literal(std::string_view literal) {
    if (static_cast<std::size_t>(end_ - at_) < literal.size() ||
        std::memcmp(at_, literal.data(), literal.size()) != 0) {
      return false;
    }
    at_ += literal.size();
    return true;
  }

  // The first of `literals` the text goes on with, passed; nothing for none.
  template <std::size_t n>
  std::optional<std::string_view> OneOf(const std::array<std::string_view, n>& literals) {
    for (const std::string_view literal : literals) {
      if (Literal(literal)) return literal;
    }
    return std::nullopt;
  }

  // A word for half of the day, passed: 0 for the morning, 1 for the
  // afternoon; -1, passing nothing, for any other text.
  int HalfOfTheDay() {
    if (at_ == end_ || !kStartsHalfOfTheDay[static_cast<unsigned char>(LowerAscii(*at_))]) return -1;
    for (const HalvesOfTheDay& words : kHalvesOfTheDay) {
      for (int half = 0; half < 2; ++half) {
        if (WordIgnoringCase(half == 0 ? words.morning : words.afternoon)) return half;
      }
    }
    return -1;
  }

  bool AtEnd() const { return at_ == end_; }
  const char* Mark() const { return at_; }
  void Back(const char* mark) { at_ = mark; }

 private:
  bool WordIgnoringCase(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (LowerAscii(at_[i]) != LowerAscii(word[i])) return false;
    }
    at_ += word.size();
    return true;
  }

  const char* at_;
  const char* end_;
};

// A date's three numbers, as the text puts them.
struct DateNumbers {
  bool yearFirst = false;
  int first = 0;
  int second = 0;
  int third = 0;
  int thirdDigits = 0;
  bool inUnits = false;  // 年月日: the time is in units too
};

bool ReadDateNumbers(Walk& walk, DateNumbers& date) {
  const int firstDigits = walk.Digits(4, date.first);
  date.yearFirst = firstDigits == 4;
  if (firstDigits == 0 || firstDigits == 3) return false;
  std::optional<std::string_view> separator = walk.OneOf(kDateSeparators);
  if (!separator && date.yearFirst && walk.Literal(kYear)) {
    date.inUnits = true;
    separator = kMonth;  // after the month
  }
  if (!separator || walk.Digits(2, date.second) == 0 || !walk.Literal(*separator)) return false;
  date.thirdDigits = walk.Digits(date.yearFirst ? 2 : 4, date.third);
  if (date.inUnits) return date.thirdDigits > 0 && walk.Literal(kDay);
  if (date.yearFirst ? date.thirdDigits == 0 : date.thirdDigits != 2 && date.thirdDigits != 4) return false;
  // Dates with dots may end with one ("11.12.2026.", "2026. 12. 11.").
  if (separator->front() == '.') (void)walk.Literal(".");
  return true;
}

// The date at the start of the text, as `reading`'s date (its time left
// at midnight); whether it is in units.
bool ReadDate(Walk& walk, DateTimeReading& reading, bool& inUnits) {
  DateNumbers date;
  if (!ReadDateNumbers(walk, date)) return false;
  reading = DateTimeReading{};
  inUnits = date.inUnits;
  LocalDateTime& at = reading.at;
  if (date.yearFirst) {
    at.year = date.first;
    at.month = date.second;
    at.day = date.third;
    return DateExists(at.year, at.month, at.day);
  }
  at.year = date.thirdDigits == 4 ? date.third : YearOfTwoDigits(date.third);
  const bool dayFirst = DateExists(at.year, date.second, date.first);
  const bool monthFirst = DateExists(at.year, date.first, date.second);
  if (!dayFirst && !monthFirst) return false;
  at.day = dayFirst ? date.first : date.second;
  at.month = dayFirst ? date.second : date.first;
  reading.eitherWay = dayFirst && monthFirst && date.first != date.second;
  if (dayFirst != monthFirst) reading.shows = dayFirst ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
  return true;
}

// The time after the date's blank, passed.
bool ReadTime(Walk& walk, bool inUnits, LocalDateTime& at) {
  int half = walk.HalfOfTheDay();
  if (half >= 0) (void)walk.Literal(" ");
  int hour = 0;
  if (walk.Digits(2, hour) == 0) return false;
  if (inUnits) {
    if (!walk.OneOf(kHourUnits) || walk.Digits(2, at.minute) != 2 || !walk.Literal(kMinute) ||
        walk.Digits(2, at.second) != 2 || !walk.Literal(kSecond)) {
      return false;
    }
  } else {
    const std::string_view separator = walk.Literal(":") ? ":" : walk.Literal(".") ? "." : "";
    if (separator.empty() || walk.Digits(2, at.minute) != 2 || !walk.Literal(separator) ||
        walk.Digits(2, at.second) != 2) {
      return false;
    }
  }
  if (half < 0) {
    const char* const mark = walk.Mark();
    (void)walk.Literal(" ");
    half = walk.HalfOfTheDay();
    if (half < 0) walk.Back(mark);
  }
  if (at.minute > 59 || at.second > 59) return false;
  if (half < 0) {
    at.hour = hour;
    return hour <= 23;
  }
  // 12 AM is the hour after midnight, 12 PM the hour after noon.
  at.hour = hour % 12 + 12 * half;
  return hour >= 1 && hour <= 12;
}

}  // namespace

LocalDateTime DateTimeReading::In(DayMonthOrder order) const {
  LocalDateTime read = at;
  if (eitherWay && order == DayMonthOrder::MonthFirst) std::swap(read.day, read.month);
  return read;
}

// The date, and the blank and the time where they follow, at the start of
// the walk, passed.
bool ReadDateAndTime(Walk& walk, DateTimeReading& reading) {
  bool inUnits = false;
  if (!ReadDate(walk, reading, inUnits)) return false;
  const char* const date = walk.Mark();
  if (walk.Literal(" ") && ReadTime(walk, inUnits, reading.at)) return true;
  // The date alone.
  walk.Back(date);
  reading.at.hour = reading.at.minute = reading.at.second = 0;
  return true;
}

bool ReadDateTimeText(std::string_view gbk, DateTimeReading& reading) {
  Walk walk(gbk);
  return ReadDateAndTime(walk, reading) && walk.AtEnd();
}

std::optional<DateTimeReading> ReadDateTimeText(std::string_view gbk) {
  DateTimeReading reading;
  if (!ReadDateTimeText(gbk, reading)) return std::nullopt;
  return reading;
}

std::size_t DateTimeTextReader::ReadAt(std::string_view text, DateTimeReading& reading) {
  Walk walk(text);
  // The day read last first: most lines are of the day before them.
  for (const std::size_t i : {latest_, 1 - latest_}) {
    const Day& day = days_[i];
    if (day.text.empty() || !walk.Literal(day.text)) continue;
    reading = day.date;
    latest_ = i;
    if (ReadTime(walk, day.inUnits, reading.at)) return static_cast<std::size_t>(walk.Mark() - text.data());
    reading = day.date;  // the date alone, before its blank
    return day.text.size() - 1;
  }
  bool inUnits = false;
  if (!ReadDate(walk, reading, inUnits)) return 0;
  const char* const date = walk.Mark();
  if (walk.Literal(" ") && ReadTime(walk, inUnits, reading.at)) {
    // In place of the day read less lately.
    latest_ = 1 - latest_;
    days_[latest_] = Day{std::string(text.data(), date + 1), reading, inUnits};
    days_[latest_].date.at.hour = days_[latest_].date.at.minute = days_[latest_].date.at.second = 0;
    return static_cast<std::size_t>(walk.Mark() - text.data());
  }
  reading.at.hour = reading.at.minute = reading.at.second = 0;
  return static_cast<std::size_t>(date - text.data());
}

std::optional<LocalDateTime> InOrder(const DateTimeReading& reading, std::optional<DayMonthOrder> order) {
  if (reading.shows && order && *reading.shows != *order) return std::nullopt;
  if (reading.eitherWay && !order) return std::nullopt;
  return order ? reading.In(*order) : reading.at;
}

std::optional<LocalDateTime> ParseDateTimeText(std::string_view gbk, std::optional<DayMonthOrder> order) {
  const std::optional<DateTimeReading> reading = ReadDateTimeText(gbk);
  if (!reading) return std::nullopt;
  return InOrder(*reading, order);
}

}  // namespace umbra
