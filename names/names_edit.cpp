#include "names/names_edit.h"

#include <optional>

#include "base/gbk.h"
#include "names/names_lines.h"

namespace umbra::names {

namespace {

void CheckNumber(std::string_view number) {
  if (number.empty()) throw NamesEditError("a number must not be empty");
  if (!IsUtf8(number)) throw NamesEditError("a number must be UTF-8 text");
  if (TrimBlanks(number) != number) throw NamesEditError("a number must not begin or end with a blank");
  if (number.find_first_of("=\r\n") != std::string_view::npos || number.front() == '[' ||
      number.front() == ';' || number.front() == '#') {
    throw NamesEditError("a number must not hold \"=\" or a line break, nor begin with \"[\", \";\" or \"#\"");
  }
}

void CheckValue(std::string_view value) {
  if (!IsUtf8(value)) throw NamesEditError("a name must be UTF-8 text");
  if (value.find_first_of("\r\n") != std::string_view::npos) throw NamesEditError("a name must be one line");
}

// The line end the file already uses, so that an edit does not mix them.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos || text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

// The text with the number's lines in `section` replaced by one line
// "number=value", or removed when there is no value.
std::string WithEntry(std::string_view text, std::string_view section, std::string_view utf8Number,
                      std::optional<std::string_view> value) {
  CheckNumber(utf8Number);
  if (value) CheckValue(*value);
  const std::string number = Utf8ToGbk(utf8Number);  // keys match as the reader matches them
  const std::string_view lineEnd = LineEndOf(text);
  std::string entry;
  if (value) entry = std::string(utf8Number) + "=" + std::string(TrimBlanks(*value)) + std::string(lineEnd);

  std::string out;
  out.reserve(text.size() + entry.size() + section.size() + 4);
  std::size_t copied = 0;  // the text before this is in `out`
  bool inSection = false;
  bool placed = !value;
  // Where a new line goes: after the section's last entry, or right after
  // its heading when it has none.
  std::optional<std::size_t> insertAt;
  ForEachNamesLine(text, [&](const NamesLine& line) {
    out.append(text.substr(copied, line.begin - copied));  // a byte order mark before the first line
    copied = line.end;
    const std::string_view bytes = text.substr(line.begin, line.end - line.begin);
    if (!line.utf8 || line.kind == LineKind::TooLong) {
      // The reader passes over it as if it were not there: no section
      // starts or ends at it, and no value of it counts.
      out.append(bytes);
      return;
    }
    if (line.kind == LineKind::Section || line.kind == LineKind::BrokenSection) {
      inSection = line.kind == LineKind::Section && line.name == section;
    }
    const bool ours =
        inSection && line.kind == LineKind::Entry && !line.name.empty() && Utf8ToGbk(line.name) == number;
    if (ours) {
      if (!placed) {
        out += entry;
        placed = true;
      }
      return;
    }
    out.append(bytes);
    if (inSection && (line.kind == LineKind::Section || line.kind == LineKind::Entry ||
                      line.kind == LineKind::NoEquals)) {
      insertAt = out.size();
    }
  });
  out.append(text.substr(copied));
  if (placed) return out;
  if (insertAt) {
    // After a last line that has no line end, the new line needs one first.
    const bool ended = *insertAt == 0 || out[*insertAt - 1] == '\n' || out[*insertAt - 1] == '\r';
    out.insert(*insertAt, ended ? entry : std::string(lineEnd) + entry);
    return out;
  }
  if (!out.empty() && !out.ends_with('\n') && !out.ends_with('\r')) out += lineEnd;
  out += "[" + std::string(section) + "]" + std::string(lineEnd) + entry;
  return out;
}

}  // namespace

std::string WithName(std::string_view text, std::string_view utf8Number, std::string_view utf8Name) {
  const std::string_view name = TrimBlanks(utf8Name);
  return WithEntry(text, "names", utf8Number, name.empty() ? std::nullopt : std::optional(name));
}

std::string WithNotify(std::string_view text, std::string_view utf8Number, bool notify) {
  return WithEntry(text, "notify", utf8Number, notify ? std::nullopt : std::optional<std::string_view>("0"));
}

}  // namespace umbra::names
