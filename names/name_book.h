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
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

  // Used by the reader, which keeps the first line for a number.
  void AddName(std::string gbkNumber, std::string utf8Name);
  // False when the number has a notify setting already.
  bool AddNotify(std::string gbkNumber, bool notify);

 private:
  std::map<std::string, std::string, std::less<>> names_;
  std::map<std::string, bool, std::less<>> notify_;
  std::set<std::string, std::less<>> silenced_;
};

// A line the reader skipped, and why (English, for standard error).
struct SkippedLine {
  std::size_t line = 0;  // counted from 1
  std::string reason;
  bool operator==(const SkippedLine&) const = default;
};

struct ParsedNames {
  NameBook book;
  std::vector<SkippedLine> skipped;
};

// Reads the text of a names file. Blank lines, comments (";" or "#" first)
// and the lines of other sections are passed over; spaces and tabs around
// keys and values are dropped; lines end at LF, CR LF or CR; a UTF-8 byte
// order mark at the start is ignored. "number=" under [names] gives no name.
// A damaged line is skipped and said in `skipped`, and the rest is read:
// one that is not UTF-8, a key line outside any section, a line without
// "=", an empty number, a [notify] value other than 0 or 1, a second line
// for the same number, a section line without its "]".
ParsedNames ParseNames(std::string_view text);

}  // namespace umbra::names
