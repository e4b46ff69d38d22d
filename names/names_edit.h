#pragma once
// Edits of a names file's text for the window's history view: one number's
// name or notify setting changes, and every other line stays as the user
// wrote it (comments, other sections, the order of the lines).

#include <stdexcept>
#include <string>
#include <string_view>

namespace umbra::names {

// A number or name that a line of the file cannot hold.
class NamesEditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text with the number's line under [names] set to `utf8Name`, or
// removed when the name is empty. The first line for the number takes the
// new value and later ones (which the reader skips) go; a number without a
// line gets one at the end of the section, a file without the section gets
// the section at its end. Blanks around the name are dropped, as the reader
// drops them. Throws NamesEditError for a number that is empty or not UTF-8
// or holds "=", "[", ";", "#" first, blanks around it or a line break, and
// for a name that is not UTF-8 or holds a line break.
std::string WithName(std::string_view text, std::string_view utf8Number, std::string_view utf8Name);

// The text with the number's line under [notify]: "number=0" when its
// changes are not to be notified; removed when they are, as is the default.
// Throws NamesEditError as WithName does.
std::string WithNotify(std::string_view text, std::string_view utf8Number, bool notify);

}  // namespace umbra::names
