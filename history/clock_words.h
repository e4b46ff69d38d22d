#pragma once
// Reading the time of a history line a word at a time: a line's time is
// read on every line of every file, and eight bytes compared and turned
// into numbers at once take a few branches, where a walk byte by byte takes
// one for every byte.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/local_time.h"
#include "history/keep_as_branch.h"
#include "history/short_bytes.h"

namespace umbra {

namespace clock_words {

// Words are laid out as the little-endian processors this runs on lay them
// out: the first byte lowest.
static_assert(std::endian::native == std::endian::little);

// Eight bytes as one word.
constexpr std::uint64_t Bytes(const char (&eight)[9]) {
  std::uint64_t word = 0;
  for (std::size_t i = 8; i-- > 0;) word = word << 8 | static_cast<unsigned char>(eight[i]);
  return word;
}

// Whether every byte of `word` that `digits` marks with 0xFF is a digit
// and every other byte is the one `literals` holds there.
constexpr bool DigitsAndLiterals(std::uint64_t word, std::uint64_t digits, std::uint64_t literals) {
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  constexpr std::uint64_t kSixes = 0x0606060606060606;
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  // A digit is 0x30 to 0x39: its high nibble is 3, and adding 6 leaves it 3.
  // Once every marked byte is 0x3?, adding 6 carries into no other byte.
  return (word & ((kHighNibbles & digits) | ~digits)) == ((kThrees & digits) | literals) &&
         ((word + (kSixes & digits)) & kHighNibbles & digits) == (kThrees & digits);
}

// The two-digit numbers whose tens are at byte i and ones at byte i + 1 of
// a word of digits, each at byte i of the result (among other bytes).
constexpr std::uint64_t PairValues(std::uint64_t digits) {
  const std::uint64_t values = digits & 0x0F0F0F0F0F0F0F0F;
  return values * 10 + (values >> 8);
}

// Whether every two-digit number of `pairs` (PairValues' answer) at a byte
// that `places` marks with 0xFF is at most the highest a clock shows there,
// `highest` holding that number at the same byte. All are compared at
// once: a number (at most 99) plus 127 less its highest stays below 256,
// so carries into no other byte, and reaches 128 just when the number is
// past its highest.
constexpr bool NoneAbove(std::uint64_t pairs, std::uint64_t places, std::uint64_t highest) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  const std::uint64_t slack = (0x7F7F7F7F7F7F7F7F & places) - highest;
  return (((pairs & places) + slack) & kTopBits) == 0;
}

// Sets the time read in `dateTime`; gives `end`, where its text ends.
inline const char* SetTime(std::uint64_t hour, std::uint64_t minute, std::uint64_t second, const char* end,
                           LocalDateTime& dateTime) {
  dateTime.hour = static_cast<int>(hour);
  dateTime.minute = static_cast<int>(minute);
  dateTime.second = static_cast<int>(second);
  return end;
}

}  // namespace clock_words

// The time at `at`, with twelve bytes there to read, in the written form
// kForm of the date-time texts ("/" and "-" dates: "H:MM:SS" or
// "HH:MM:SS"; Chinese units: "HH时MM分SS秒"), read a word at a time: where
// it ends, with the hour, minute and second set; nullptr for any other
// bytes, a time that does not exist, and, in the Chinese form, an hour of
// one digit, which the program never wrote and which is left to be walked.
template <std::size_t kForm>
const char* ReadClockWords(const char* at, LocalDateTime& dateTime) {
  using namespace clock_words;
  static_assert(kForm <= 2);
  if constexpr (kForm == 0 || kForm == 1) {
    // An hour of one digit is given a leading zero.
    std::uint64_t word = WordAt(at);
    const char* end = at + 8;
    if (at[1] == ':') {
      KeepAsBranch();
      word = word << 8 | '0';
      end = at + 7;
    }
    constexpr std::uint64_t kDigits = Bytes("\xFF\xFF\0\xFF\xFF\0\xFF\xFF");
    constexpr std::uint64_t kColons = Bytes("\0\0:\0\0:\0\0");
    if (!DigitsAndLiterals(word, kDigits, kColons)) return nullptr;
    const std::uint64_t pairs = PairValues(word);
    // At most 23, 59 and 59.
    if (!NoneAbove(pairs, Bytes("\xFF\0\0\xFF\0\0\xFF\0"), Bytes("\x17\0\0\x3B\0\0\x3B\0"))) return nullptr;
    return SetTime(pairs & 0xFF, pairs >> 24 & 0xFF, pairs >> 48 & 0xFF, end, dateTime);
  } else {
    // Twelve bytes: a word, and half of the next.
    constexpr std::uint64_t kHoursMinutes = Bytes("\xFF\xFF\0\0\xFF\xFF\0\0");
    constexpr std::uint64_t kUnits = Bytes("\0\0\xCA\xB1\0\0\xB7\xD6");  // 时, 分
    constexpr std::uint64_t kSeconds = Bytes("\xFF\xFF\0\0\0\0\0\0");
    constexpr std::uint64_t kSecondUnit = Bytes("\0\0\xC3\xEB\0\0\0\0");  // 秒
    std::uint32_t last;
    std::memcpy(&last, at + 8, sizeof last);
    const std::uint64_t first = WordAt(at);
    if (!DigitsAndLiterals(first, kHoursMinutes, kUnits) || !DigitsAndLiterals(last, kSeconds, kSecondUnit)) {
      return nullptr;
    }
    // The seconds go to the bytes between the hour and the minute, which
    // hold no number of their own.
    const std::uint64_t pairs = (PairValues(first) & Bytes("\xFF\0\0\0\xFF\0\0\0")) | (PairValues(last) & 0xFF) << 16;
    // At most 23, 59 and 59.
    if (!NoneAbove(pairs, Bytes("\xFF\0\xFF\0\xFF\0\0\0"), Bytes("\x17\0\x3B\0\x3B\0\0\0"))) return nullptr;
    return SetTime(pairs & 0xFF, pairs >> 32 & 0xFF, pairs >> 16 & 0xFF, at + 12, dateTime);
  }
}

}  // namespace umbra
