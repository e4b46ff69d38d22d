#pragma once
// Reading back the date-time texts that start the program's history and
// event-log lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/local_time.h"
#include "base/regional_format.h"
#include "history/clock_words.h"
#include "history/short_bytes.h"

namespace umbra {

// The date and time a date-time text names, for every form the program has
// written into history files: "2026/12/11 3:41:30" and "2026/12/10 20:34:05"
// (the regional format of the C and Chinese locales, old and new), glibc's
// Chinese "2026年12月11日 03时41分30秒" (GBK), "2026-12-11 03:41:30", and in
// each form the date alone, which stands for midnight; and the short date
// and long time of the time locale the program runs in now (under en_US
// "12/12/2026 08:41:11 PM"), as the program writes them there. In the
// program's own forms the year has four digits, minutes and seconds two, the
// others one or two. Nothing for any
// other text, or for a date or time that does not exist (2月30日,
// 24:00:00). utcOffsetSeconds stays 0.
std::optional<LocalDateTime> ParseDateTimeText(std::string_view gbk);

// ParseDateTimeText for the lines of one file, read one after another:
// lines of one day share their date's text, which is read once, and the
// regional patterns are asked for once. The same answers, in a fraction of
// the time on a long file.
class DateTimeTextReader {
 public:
  DateTimeTextReader();
  ~DateTimeTextReader();
  std::optional<LocalDateTime> Read(std::string_view gbk);

  // The date and time that the bytes [at, end) start with, in one of the
  // program's own forms with a time: where the time ends, nullptr when
  // they start otherwise. Read gives the same for the bytes up to there.
  // For a file's lines, which are mostly of the day before them, read where
  // they lie, before their end is looked for: a day's date text, once read,
  // is compared rather than read again.
  const char* ReadLineStart(const char* at, const char* end, LocalDateTime& dateTime);

  // The program's own forms: "/", "-" and the Chinese units.
  static constexpr std::size_t kOwnForms = 3;

  // How many bytes ReadLineOfKnownDay reads at most: the longest date with
  // its blank, and the longest time.
  static constexpr std::size_t kLongestLineStart = 16 + 12;

  // ReadLineStart's answer for a line of the day this reader last read in
  // the line's form, with kLongestLineStart bytes at `at`: most of a file's
  // lines, read in a few steps where they are read (this is inline).
  // nullptr for any other line; ReadLineStart reads those.
  const char* ReadLineOfKnownDay(const char* at, LocalDateTime& dateTime) const {
    // The byte after the year names the form, as in ReadLineStart.
    switch (at[4]) {
      case '/': return ReadKnownDayIn<0>(at, dateTime);
      case '-': return ReadKnownDayIn<1>(at, dateTime);
      case '\xC4': return ReadKnownDayIn<2>(at, dateTime);  // 年
      default: return nullptr;
    }
  }

 private:
  // The last date read in each of the program's own forms: its text with
  // the blank after it, and the date. A text of 8 to 16 bytes, as they all
  // are, has its first and last eight bytes kept as words too, to compare a
  // line's start with in two steps.
  struct Day {
    std::string text;
    LocalDateTime date;
    std::size_t wordsSize = 0;  // text.size() with the words kept; 0 without
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
  };
  void Remember(std::size_t form, std::string_view text, const LocalDateTime& date);
  template <std::size_t kForm>
  const char* ReadKnownDayIn(const char* at, LocalDateTime& dateTime) const {
    static_assert(kForm < kOwnForms);
    const Day& day = days_[kForm];
    // A form with no day kept has a first word of zero, which no line's
    // first word is: its fifth byte is the form's separator.
    if (WordAt(at) != day.head || WordAt(at + day.wordsSize - 8) != day.tail) return nullptr;
    dateTime.year = day.date.year;
    dateTime.month = day.date.month;
    dateTime.day = day.date.day;
    return ReadClockWords<kForm>(at + day.wordsSize, dateTime);
  }
  template <std::size_t kForm>
  const char* ReadInPlace(const char* at, const char* end, LocalDateTime& dateTime);
  template <std::size_t kForm>
  const char* ReadNewDayInPlace(const char* at, const char* end, LocalDateTime& dateTime);

  std::array<Day, kOwnForms> days_;
  std::optional<std::optional<RegionalPatterns>> regional_;
};

}  // namespace umbra
