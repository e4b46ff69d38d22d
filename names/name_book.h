#pragma once
// The names file's content: a name for some numbers, and the numbers whose
// changes the user does not want notified. The file is UTF-8:
//
//   [names]
//   10001=张三
//   [notify]
//   10002=0
//
// Numbers are matched as the watch knows them, as GBK bytes: a key is
// converted to GBK once, when the file is read, with the rule the window
// applies to what is typed into the numbers field (a character GBK cannot
// hold becomes "?"). So a key matches exactly the number that the same text
// typed there watches, and a history file's name (UTF-8) matches after the
// same conversion. Names stay UTF-8, as every place that shows them wants.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "names/names_lines.h"

namespace umbra::names {

class NameBook {
 public:
  // The number's name (UTF-8), or nullptr when it has none.
  const std::string* NameOf(std::string_view gbkNumber) const;
  // The same for a number known as UTF-8 text, such as a history file's name.
  const std::string* NameOfUtf8(std::string_view utf8Number) const;
  // Whether the number's changes are notified: all are, but those set to 0
  // under [notify].
  bool Notifies(std::string_view gbkNumber) const;

  // Used by the reader, which keeps the first line for a number. Each is
  // false when the number has a line of that kind already; an empty name
  // takes the number all the same, and names nothing.
  bool AddName(std::string gbkNumber, std::string utf8Name);
  bool AddNotify(std::string gbkNumber, bool notify);

 private:
  // One node per line read, and nothing per line passed over: what a file
  // costs to hold grows with its entries alone.
  std::map<std::string, std::string, std::less<>> names_;
  std::map<std::string, bool, std::less<>> notify_;
  bool anyName_ = false;
};

// A line the reader skipped, and why (English, for standard error).
struct SkippedLine {
  std::size_t line = 0;     // counted from 1
  std::string_view reason;  // a text of the reader's own, for the whole run
  bool operator==(const SkippedLine&) const = default;
};

// Reads the text of a names file as it comes, piece by piece, so that a
// file costs the memory of its entries, whatever its length. Blank lines,
// comments (";" or "#" first) and the lines of other sections are passed
// over; spaces and tabs around keys and values are dropped; lines end at LF,
// CR LF or CR; a UTF-8 byte order mark at the start is ignored. "number="
// under [names] gives no name. A damaged line is skipped and told to
// `onSkipped` as it is found, and the rest is read: one that is not UTF-8 or
// longer than NamesLineCutter::kMaxLineBytes, a key line outside any
// section, a line without "=", an empty number, a [notify] value other than
// 0 or 1, a second line for the same number, a section line without its "]".
class NamesParser {
 public:
  explicit NamesParser(std::function<void(const SkippedLine&)> onSkipped);
  NamesParser(const NamesParser&) = delete;
  NamesParser& operator=(const NamesParser&) = delete;

  void Take(std::string_view piece);
  // The text has ended: its last line is read, and the book handed over.
  NameBook Finish();

 private:
  enum class Section { None, Names, Notify, Other };
  void Line(const NamesLine& line);

  std::function<void(const SkippedLine&)> onSkipped_;
  NameBook book_;
  Section section_ = Section::None;
  std::size_t lineNumber_ = 0;
  NamesLineCutter cutter_;  // last: it hands lines to the members above
};

struct ParsedNames {
  NameBook book;
  std::vector<SkippedLine> skipped;  // the first kSkippedKept of them
  std::size_t skippedCount = 0;      // all of them
  static constexpr std::size_t kSkippedKept = 10;
};

// A whole text, as NamesParser reads it.
ParsedNames ParseNames(std::string_view text);

}  // namespace umbra::names
