#include "base/text.h"

#include <algorithm>

namespace umbra {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct SequenceStart {
  std::size_t length;  // 0: no sequence starts with this byte
  unsigned char secondLow;
  unsigned char secondHigh;
};

// The well-formed sequences by their first byte. The second byte's range
// is narrower after E0, ED, F0 and F4, which is what leaves out overlong
// forms, surrogates and code points beyond U+10FFFF; every later byte is
// 80 to BF.
constexpr SequenceStart StartOf(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xC2) return {0, 0, 0};
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from `at` belong to the sequence its first byte starts,
// as far as they fit it: its whole length when it is well-formed.
std::size_t FittingBytes(std::string_view text, std::size_t at, const SequenceStart& start) {
  std::size_t fitting = 1;
  while (fitting < start.length && at + fitting < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at + fitting]);
    const bool fits = fitting == 1 ? byte >= start.secondLow && byte <= start.secondHigh : byte >= 0x80 && byte <= 0xBF;
    if (!fits) break;
    ++fitting;
  }
  return fitting;
}

}  // namespace

std::string_view UpToNul(std::string_view text) {
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(text.substr(i, word.size()), word)) return true;
  }
  return false;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const SequenceStart start = StartOf(static_cast<unsigned char>(text[at]));
    if (start.length == 0) {
      valid += kReplacementCharacter;
      ++at;
      continue;
    }
    const std::size_t fitting = FittingBytes(text, at, start);
    if (fitting == start.length) {
      valid += text.substr(at, fitting);
    } else {
      valid += kReplacementCharacter;
    }
    at += fitting;
  }
  return valid;
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const SequenceStart start = StartOf(static_cast<unsigned char>(text[at]));
  if (start.length == 0) return 0;
  return FittingBytes(text, at, start) == start.length ? start.length : 0;
}

}  // namespace umbra
