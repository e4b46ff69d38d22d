#pragma once
// Where the characters of GBK text begin, so that nothing cuts or matches
// inside a double-byte character. Two rules, each written once:
//
// - GbkCharacterStarts: a lead byte (0x81..0xFE) takes the byte after it,
//   whatever that byte is. The rule of the system's double-byte character
//   support, by which the program has always cut its texts at a delimiter:
//   the numbers field at ",", the presence reply at ";" and "=".
// - GbkCharacterLength: a lead byte takes the byte after it only when that
//   byte can end a character; otherwise it stands alone. The rule of a
//   conversion to Unicode, by which the profile (ini) file is read: broken
//   text never swallows a "=" or a "]".

#include <cstddef>
#include <string_view>

#include "base/gbk.h"

namespace umbra {

// The bytes that can be the second byte of a double-byte character. Unlike
// the lead bytes they overlap ASCII: "@", the letters, "[", "\", "]", "^",
// "_", "`", "{", "|", "}" and "~" can all end a Chinese character, while
// digits, blanks, "=", ";", ",", quotes and line ends never can.
constexpr bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Tells, for positions asked about from left to right, whether each begins
// a character of a text that begins at `begin` (where a character begins):
// it does unless it stands right behind an odd run of lead bytes. Each run
// is counted back only as far as the position last counted from, and the
// count carried on from there, so a walk over a whole text looks at each
// byte once, whatever the text; a position behind a byte that is no lead
// byte costs one look.
class GbkCharacterStarts {
 public:
  explicit GbkCharacterStarts(const char* begin) : countedFrom_(begin) {}

  // Whether the byte at `at` begins a character rather than being the
  // second byte of one. `at` lies in the text, and not before a position
  // asked about earlier.
  bool StartsCharacter(const char* at) {
    // Behind a byte that is no lead byte a character begins, and no run
    // counted later reaches back past that byte: nothing needs keeping.
    if (at != countedFrom_ && !IsLeadByte(static_cast<unsigned char>(at[-1]))) return true;
    return StartsAfterLeadBytes(at);
  }

 private:
  // The rest, out of line: kept small, StartsCharacter is inlined into the
  // scans' loops, which then keep their state in registers.
  bool StartsAfterLeadBytes(const char* at);

  const char* countedFrom_;                // the bytes before it have been counted
  std::size_t leadBytesBeforeCounted_ = 0;  // the run of lead bytes right before countedFrom_
};

// How many bytes the character that begins at `at` takes: 2 for a lead
// byte with a byte that can end a character after it, else 1.
constexpr std::size_t GbkCharacterLength(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[at + 1]))
             ? 2
             : 1;
}

}  // namespace umbra
