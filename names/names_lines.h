#pragma once
// The line structure of a names file, shared by its reader and its editor so
// that both see the same lines, sections and keys.

#include <cstddef>
#include <string_view>
#include <vector>

namespace umbra::names {

enum class LineKind {
  Ignored,        // blank, or a comment (";" or "#" first)
  Section,        // "[name]"
  BrokenSection,  // "[" without its "]"
  Entry,          // "key=value"
  NoEquals,       // anything else
};

struct NamesLine {
  std::size_t begin = 0;  // first byte of the line in the text
  std::size_t end = 0;    // first byte after its line end
  LineKind kind = LineKind::Ignored;
  bool utf8 = true;        // whether the line is well-formed UTF-8
  std::string_view name;   // Section: its name; Entry: the key; blanks dropped
  std::string_view value;  // Entry: what follows the first "=", blanks dropped
};

// Cuts the text into lines at LF, CR LF and lone CR (a last line without a
// line end counts) and tells what each one is. A UTF-8 byte order mark at
// the start belongs to no line.
std::vector<NamesLine> SplitNamesLines(std::string_view text);

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// Without the spaces and tabs around it.
std::string_view TrimBlanks(std::string_view text);

}  // namespace umbra::names
