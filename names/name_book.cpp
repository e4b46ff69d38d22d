#include "names/name_book.h"

#include "base/gbk.h"
#include "names/names_lines.h"

namespace umbra::names {

namespace {

constexpr std::string_view kNamesSection = "names";
constexpr std::string_view kNotifySection = "notify";

enum class Section { None, Names, Notify, Other };

}  // namespace

const std::string* NameBook::NameOf(std::string_view gbkNumber) const {
  const auto found = names_.find(gbkNumber);
  return found == names_.end() ? nullptr : &found->second;
}

const std::string* NameBook::NameOfUtf8(std::string_view utf8Number) const {
  if (names_.empty()) return nullptr;  // no conversion for a file without names
  return NameOf(Utf8ToGbk(utf8Number));
}

bool NameBook::Notifies(std::string_view gbkNumber) const { return !silenced_.contains(gbkNumber); }

void NameBook::AddName(std::string gbkNumber, std::string utf8Name) {
  names_.emplace(std::move(gbkNumber), std::move(utf8Name));
}

bool NameBook::AddNotify(std::string gbkNumber, bool notify) {
  if (!notify_.emplace(gbkNumber, notify).second) return false;
  if (!notify) silenced_.insert(std::move(gbkNumber));
  return true;
}

ParsedNames ParseNames(std::string_view text) {
  ParsedNames parsed;
  // Every number with a [names] line, to tell a second line for it from a
  // first one whose name is merely empty.
  std::set<std::string, std::less<>> namedNumbers;
  Section section = Section::None;
  std::size_t lineNumber = 0;
  for (const NamesLine& line : SplitNamesLines(text)) {
    ++lineNumber;
    auto skip = [&](std::string reason) { parsed.skipped.push_back({lineNumber, std::move(reason)}); };
    if (line.kind == LineKind::Ignored) continue;
    if (!line.utf8) {
      skip("not UTF-8 text");
      continue;
    }
    switch (line.kind) {
      case LineKind::Section:
        section = line.name == kNamesSection    ? Section::Names
                  : line.name == kNotifySection ? Section::Notify
                                                : Section::Other;
        continue;
      case LineKind::BrokenSection:
        skip("a section line without \"]\"");
        // What follows belongs to no section we know of.
        section = Section::Other;
        continue;
      default:
        break;
    }
    if (section == Section::Other) continue;
    if (section == Section::None) {
      skip("outside the [names] and [notify] sections");
      continue;
    }
    if (line.kind == LineKind::NoEquals) {
      skip("no \"=\" between number and value");
      continue;
    }
    if (line.name.empty()) {
      skip("no number before \"=\"");
      continue;
    }
    std::string number = Utf8ToGbk(line.name);
    if (section == Section::Names) {
      if (!namedNumbers.insert(number).second) {
        skip("a second name for the same number");
        continue;
      }
      if (!line.value.empty()) parsed.book.AddName(std::move(number), std::string(line.value));
    } else if (line.value != "0" && line.value != "1") {
      skip("the notify value is neither 0 nor 1");
    } else if (!parsed.book.AddNotify(std::move(number), line.value == "1")) {
      skip("a second notify line for the same number");
    }
  }
  return parsed;
}

}  // namespace umbra::names
