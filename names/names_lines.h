#pragma once
// The line structure of a names file, shared by its reader and its editor so
// that both see the same lines, sections and keys.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace umbra::names {

enum class LineKind {
  Ignored,        // blank, or a comment (";" or "#" first)
  Section,        // "[name]"
  BrokenSection,  // "[" without its "]"
  Entry,          // "key=value"
  NoEquals,       // anything else
  TooLong,        // longer than NamesLineCutter::kMaxLineBytes: not looked into
};

struct NamesLine {
  std::size_t begin = 0;  // first byte of the line in the text
  std::size_t end = 0;    // first byte after its line end
  LineKind kind = LineKind::Ignored;
  bool utf8 = true;        // whether the line is well-formed UTF-8
  std::string_view name;   // Section: its name; Entry: the key; blanks dropped
  std::string_view value;  // Entry: what follows the first "=", blanks dropped
};

// Cuts the text of a names file into lines as it comes, piece by piece, and
// hands each line on as soon as its end is seen. Lines end at LF, CR LF and
// lone CR (a last line without a line end counts, at Finish); a UTF-8 byte
// order mark at the very start belongs to no line. A line's views are valid
// only during the call that hands it on.
//
// No line is longer than kMaxLineBytes in a file anyone wrote by hand; a
// longer one (a file of random bytes, a wrong file) is handed on as TooLong
// and its bytes are not kept, so the cutter holds at most that much of any
// file, however it is made.
class NamesLineCutter {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  explicit NamesLineCutter(std::function<void(const NamesLine&)> onLine);
  NamesLineCutter(const NamesLineCutter&) = delete;
  NamesLineCutter& operator=(const NamesLineCutter&) = delete;

  void Take(std::string_view piece);
  // The text has ended: its last line, if it had no line end, is handed on.
  void Finish();

 private:
  void Keep(std::string_view bytes);
  void HandOn(std::string_view content, std::uint64_t end);

  std::function<void(const NamesLine&)> onLine_;
  std::string partial_;     // the start of a line that a piece cut
  bool overlong_ = false;   // the line being cut is past kMaxLineBytes
  bool crPending_ = false;  // a piece ended with the CR that ends partial_'s line
  bool first_ = true;       // no line handed on yet: a byte order mark may lead
  std::uint64_t taken_ = 0;      // bytes in the pieces before the current one
  std::uint64_t lineBegin_ = 0;  // where the line being cut begins
};

// Every line of a whole text, as NamesLineCutter cuts it.
void ForEachNamesLine(std::string_view text, const std::function<void(const NamesLine&)>& visit);

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// Without the spaces and tabs around it.
std::string_view TrimBlanks(std::string_view text);

}  // namespace umbra::names
