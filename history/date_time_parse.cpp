#include "history/date_time_parse.h"

#include <array>

#include "base/regional_format.h"
#include "history/clock_words.h"
#include "history/short_bytes.h"

namespace umbra {

namespace {

// The GBK bytes of the Chinese date and time units.
constexpr std::string_view kYear = "\xC4\xEA";    // 年
constexpr std::string_view kMonth = "\xD4\xC2";   // 月
constexpr std::string_view kDay = "\xC8\xD5";     // 日
constexpr std::string_view kHour = "\xCA\xB1";    // 时
constexpr std::string_view kMinute = "\xB7\xD6";  // 分
constexpr std::string_view kSecond = "\xC3\xEB";  // 秒

// The separators after each field of one written form; the last one of the
// date and of the time may be empty.
struct Form {
  std::array<std::string_view, 3> date;
  std::array<std::string_view, 3> time;
};

constexpr std::array<Form, 3> kForms{{
    {{"/", "/", ""}, {":", ":", ""}},
    {{"-", "-", ""}, {":", ":", ""}},
    {{kYear, kMonth, kDay}, {kHour, kMinute, kSecond}},
}};

class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  // Digits, between `least` and `most` of them.
  bool Number(int least, int most, int& value) {
    int count = 0;
    value = 0;
    while (count < most && count < static_cast<int>(rest_.size()) && rest_[count] >= '0' &&
           rest_[count] <= '9') {
      value = value * 10 + (rest_[count] - '0');
      ++count;
    }
    if (count < least) return false;
    rest_.remove_prefix(static_cast<std::size_t>(count));
    return true;
  }

  bool Literal(std::string_view literal) {
    if (!rest_.starts_with(literal)) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }

  bool AtEnd() const { return rest_.empty(); }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool Exists(const LocalDateTime& at) {
  return at.month >= 1 && at.month <= 12 && at.day >= 1 && at.day <= DaysInMonth(at.year, at.month) &&
         at.hour <= 23 && at.minute <= 59 && at.second <= 59;
}

// The program's own forms are read on every line of every history file, so
// they are walked byte by byte here rather than through Cursor: this is most
// of what reading a history file costs.
class FormWalk {
 public:
  explicit FormWalk(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // Between `least` and `most` digits, at most two unless both are four.
  bool Number(int least, int most, int& value) {
    if (most == 4) {
      if (end_ - at_ < 4 || !Digit(0) || !Digit(1) || !Digit(2) || !Digit(3)) return false;
      value = (at_[0] - '0') * 1000 + (at_[1] - '0') * 100 + (at_[2] - '0') * 10 + (at_[3] - '0');
      at_ += 4;
      return true;
    }
    if (at_ == end_ || !Digit(0)) return false;
    if (end_ - at_ >= 2 && Digit(1)) {
      value = (at_[0] - '0') * 10 + (at_[1] - '0');
      at_ += 2;
      return true;
    }
    if (least == 2) return false;
    value = at_[0] - '0';
    ++at_;
    return true;
  }

  bool Literal(std::string_view literal) {
    if (static_cast<std::size_t>(end_ - at_) < literal.size()) return false;
    for (const char c : literal) {
      if (*at_ != c) return false;
      ++at_;
    }
    return true;
  }

  bool AtEnd() const { return at_ == end_; }
  const char* At() const { return at_; }

 private:
  bool Digit(std::ptrdiff_t i) const { return static_cast<unsigned char>(at_[i] - '0') <= 9; }

  const char* at_;
  const char* end_;
};

bool ReadDate(FormWalk& walk, const Form& form, LocalDateTime& at) {
  return walk.Number(4, 4, at.year) && walk.Literal(form.date[0]) && walk.Number(1, 2, at.month) &&
         walk.Literal(form.date[1]) && walk.Number(1, 2, at.day) && walk.Literal(form.date[2]);
}

// The time after the date's blank, to the end of the text.
bool ReadTime(FormWalk& walk, const Form& form, LocalDateTime& at) {
  return walk.Number(1, 2, at.hour) && walk.Literal(form.time[0]) && walk.Number(2, 2, at.minute) &&
         walk.Literal(form.time[1]) && walk.Number(2, 2, at.second) && walk.Literal(form.time[2]) &&
         walk.AtEnd();
}

std::optional<LocalDateTime> ParseForm(std::string_view text, const Form& form) {
  FormWalk walk(text);
  LocalDateTime at;
  if (!ReadDate(walk, form, at)) return std::nullopt;
  if (!walk.AtEnd() && !(walk.Literal(" ") && ReadTime(walk, form, at))) return std::nullopt;
  if (!Exists(at)) return std::nullopt;
  return at;
}

// The longest time of the program's own forms: "23时59分59秒".
constexpr std::size_t kLongestTime = 12;
// The longest date text kept as words, with the longest time after it.
static_assert(DateTimeTextReader::kLongestLineStart == 16 + kLongestTime);

// One of a time's separators in kForms[kForm], compared where it lies, byte
// by byte as constants, and passed.
template <std::size_t kForm, std::size_t kField>
bool PassTimeSeparator(const char*& at) {
  constexpr std::string_view text = kForms[kForm].time[kField];
  static_assert(text.size() <= 2);
  if constexpr (!text.empty()) {
    if (at[0] != text[0]) return false;
  }
  if constexpr (text.size() == 2) {
    if (at[1] != text[1]) return false;
  }
  at += text.size();
  return true;
}

// A digit's value; more than 9 for any other byte.
inline unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// Two digits where they lie, passed; -1 for anything else.
inline int PassTwoDigits(const char*& at) {
  const unsigned tens = DigitValue(at[0]);
  const unsigned ones = DigitValue(at[1]);
  if (tens > 9 || ones > 9) return -1;
  at += 2;
  return static_cast<int>(tens * 10 + ones);
}

// The time of a line walked where it lies, in kForms[kForm], with
// kLongestTime bytes at `at` to read: ReadTime's rules (an hour of one or
// two digits, minutes and seconds of two, the form's separators) and
// Exists' for a time. A CR or LF is no digit and no separator, so a line
// that ends sooner stops the walk. Where the time ends; nullptr for none.
template <std::size_t kForm>
const char* WalkClockInPlace(const char* at, LocalDateTime& dateTime) {
  const unsigned leading = DigitValue(at[0]);
  if (leading > 9) return nullptr;
  const unsigned next = DigitValue(at[1]);
  const bool twoDigitHour = next <= 9;
  const int hour = static_cast<int>(twoDigitHour ? leading * 10 + next : leading);
  at += twoDigitHour ? 2 : 1;
  if (!PassTimeSeparator<kForm, 0>(at)) return nullptr;
  const int minute = PassTwoDigits(at);
  if (minute < 0 || !PassTimeSeparator<kForm, 1>(at)) return nullptr;
  const int second = PassTwoDigits(at);
  if (second < 0 || !PassTimeSeparator<kForm, 2>(at)) return nullptr;
  if (hour > 23 || minute > 59 || second > 59) return nullptr;
  dateTime.hour = hour;
  dateTime.minute = minute;
  dateTime.second = second;
  return at;
}

// The time of a line read a word at a time where the program's own form
// allows it, walked otherwise.
template <std::size_t kForm>
const char* ReadClockInPlace(const char* at, LocalDateTime& dateTime) {
  static_assert(kForms[0].time == std::array<std::string_view, 3>{":", ":", ""} &&
                kForms[1].time == kForms[0].time &&
                kForms[2].time == std::array<std::string_view, 3>{kHour, kMinute, kSecond});
  if (const char* end = ReadClockWords<kForm>(at, dateTime)) return end;
  if constexpr (kForm == 2) return WalkClockInPlace<kForm>(at, dateTime);
  return nullptr;
}

// What a strftime pattern's conversions have read so far.
struct Fields {
  LocalDateTime at;
  int hour12 = -1;       // %I: 1 to 12, until %p tells the half of the day
  int afternoon = -1;    // %p: 0 for AM, 1 for PM
};

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads `text` from `cursor` as strftime would have written it with
// `pattern`: the conversions a locale's numeric date and time use, run
// backwards. False for a conversion it does not know.
bool ReadPattern(Cursor& cursor, std::string_view pattern, const RegionalPatterns& locale, Fields& fields,
                 int depth = 0) {
  if (depth > 2) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      if (!cursor.Literal(pattern.substr(i, 1))) return false;
      continue;
    }
    if (++i == pattern.size()) return false;
    // The E and O modifiers ask for a locale's other digits or era, which
    // these locales write as the plain conversion.
    if ((pattern[i] == 'E' || pattern[i] == 'O') && ++i == pattern.size()) return false;
    const auto expand = [&](std::string_view expansion) {
      return ReadPattern(cursor, expansion, locale, fields, depth + 1);
    };
    bool ok = true;
    int value = 0;
    switch (pattern[i]) {
      case 'Y': ok = cursor.Number(4, 4, fields.at.year); break;
      case 'y':
        ok = cursor.Number(2, 2, value);
        // As POSIX reads a two-digit year: 69 to 99 are 19xx, the rest 20xx.
        fields.at.year = value + (value >= 69 ? 1900 : 2000);
        break;
      case 'm': ok = cursor.Number(1, 2, fields.at.month); break;
      case 'e': (void)cursor.Literal(" "); [[fallthrough]];
      case 'd': ok = cursor.Number(1, 2, fields.at.day); break;
      case 'k': (void)cursor.Literal(" "); [[fallthrough]];
      case 'H': ok = cursor.Number(1, 2, fields.at.hour); break;
      case 'l': (void)cursor.Literal(" "); [[fallthrough]];
      case 'I': ok = cursor.Number(1, 2, fields.hour12) && fields.hour12 >= 1 && fields.hour12 <= 12; break;
      case 'M': ok = cursor.Number(2, 2, fields.at.minute); break;
      case 'S': ok = cursor.Number(2, 2, fields.at.second); break;
      case 'p':
      case 'P':
        ok = false;
        for (int half = 0; half < 2 && !ok; ++half) {
          const std::string& word = half == 0 ? locale.am : locale.pm;
          if (word.empty()) continue;
          std::string_view ahead = cursor.Rest();
          if (ahead.size() >= word.size() && SameIgnoringAsciiCase(ahead.substr(0, word.size()), word)) {
            ok = cursor.Literal(ahead.substr(0, word.size()));
            fields.afternoon = half;
          }
        }
        break;
      case 'T': ok = expand("%H:%M:%S"); break;
      case 'R': ok = expand("%H:%M"); break;
      case 'D': ok = expand("%m/%d/%y"); break;
      case 'F': ok = expand("%Y-%m-%d"); break;
      case 'n':
      case 't': ok = cursor.Literal(" ") || cursor.Literal("\t"); break;
      case '%': ok = cursor.Literal("%"); break;
      default: ok = false;  // a name (of a month, a zone) no numeric date has
    }
    if (!ok) return false;
  }
  return true;
}

// A text written with the regional patterns: the date, or the date, a
// blank and the time.
std::optional<LocalDateTime> ParseRegional(std::string_view text, const RegionalPatterns& locale) {
  Cursor cursor(text);
  Fields fields;
  if (!ReadPattern(cursor, locale.date, locale, fields)) return std::nullopt;
  if (!cursor.AtEnd()) {
    if (!cursor.Literal(" ") || !ReadPattern(cursor, locale.time, locale, fields) || !cursor.AtEnd()) {
      return std::nullopt;
    }
    if (fields.hour12 >= 0) {
      if (fields.afternoon < 0) return std::nullopt;
      fields.at.hour = fields.hour12 % 12 + 12 * fields.afternoon;
    }
  }
  if (!Exists(fields.at)) return std::nullopt;
  return fields.at;
}

}  // namespace

std::optional<LocalDateTime> ParseDateTimeText(std::string_view gbk) {
  for (const Form& form : kForms) {
    if (auto at = ParseForm(gbk, form)) return at;
  }
  if (const std::optional<RegionalPatterns> locale = CurrentRegionalPatterns()) return ParseRegional(gbk, *locale);
  return std::nullopt;
}

static_assert(kForms.size() == DateTimeTextReader::kOwnForms);

DateTimeTextReader::DateTimeTextReader() = default;
DateTimeTextReader::~DateTimeTextReader() = default;

std::optional<LocalDateTime> DateTimeTextReader::Read(std::string_view gbk) {
  for (std::size_t form = 0; form < kForms.size(); ++form) {
    const Day& day = days_[form];
    if (day.text.empty() || !gbk.starts_with(day.text)) continue;
    FormWalk walk(gbk.substr(day.text.size()));
    LocalDateTime at = day.date;
    if (ReadTime(walk, kForms[form], at) && Exists(at)) return at;
  }
  for (std::size_t form = 0; form < kForms.size(); ++form) {
    std::optional<LocalDateTime> at = ParseForm(gbk, kForms[form]);
    if (!at) continue;
    const std::size_t blank = gbk.find(' ');
    if (blank != std::string_view::npos) {
      Remember(form, gbk.substr(0, blank + 1), LocalDateTime{at->year, at->month, at->day, 0, 0, 0, 0});
    }
    return at;
  }
  if (!regional_) regional_ = CurrentRegionalPatterns();
  if (*regional_) return ParseRegional(gbk, **regional_);
  return std::nullopt;
}

void DateTimeTextReader::Remember(std::size_t form, std::string_view text, const LocalDateTime& date) {
  Day& day = days_[form];
  day.text.assign(text);
  day.date = date;
  const bool words = text.size() >= 8 && text.size() <= 16;
  day.wordsSize = words ? text.size() : 0;
  day.head = words ? WordAt(text.data()) : 0;
  day.tail = words ? WordAt(text.data() + text.size() - 8) : 0;
}

template <std::size_t kForm>
const char* DateTimeTextReader::ReadInPlace(const char* at, const char* end, LocalDateTime& dateTime) {
  const Day& day = days_[kForm];
  const std::size_t size = day.wordsSize;
  if (size == 0 || static_cast<std::size_t>(end - at) < size + kLongestTime || WordAt(at) != day.head ||
      WordAt(at + size - 8) != day.tail) {
    return ReadNewDayInPlace<kForm>(at, end, dateTime);
  }
  dateTime = day.date;
  return ReadClockInPlace<kForm>(at + size, dateTime);
}

// A line of a new day: its date read as ParseForm reads it, and kept for
// the lines after it.
template <std::size_t kForm>
const char* DateTimeTextReader::ReadNewDayInPlace(const char* at, const char* end, LocalDateTime& dateTime) {
  FormWalk walk(std::string_view(at, static_cast<std::size_t>(end - at)));
  LocalDateTime date;
  if (!ReadDate(walk, kForms[kForm], date) || !walk.Literal(" ") || !Exists(date)) return nullptr;
  const char* const time = walk.At();
  if (static_cast<std::size_t>(end - time) < kLongestTime) return nullptr;
  Remember(kForm, std::string_view(at, static_cast<std::size_t>(time - at)), date);
  dateTime = date;
  return ReadClockInPlace<kForm>(time, dateTime);
}

const char* DateTimeTextReader::ReadLineStart(const char* at, const char* end, LocalDateTime& dateTime) {
  // The byte after the year tells the forms apart: only the one it names
  // could read the text, as Read would.
  static_assert(kForms[0].date[0] == "/" && kForms[1].date[0] == "-" && kForms[2].date[0] == kYear &&
                kYear[0] == '\xC4');  // as ReadLineOfKnownDay tells them apart
  if (end - at < 5) return nullptr;
  switch (at[4]) {
    case '/': return ReadInPlace<0>(at, end, dateTime);
    case '-': return ReadInPlace<1>(at, end, dateTime);
    case kYear[0]: return ReadInPlace<2>(at, end, dateTime);
    default: return nullptr;
  }
}

}  // namespace umbra
