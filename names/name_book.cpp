#include "names/name_book.h"

#include <utility>

#include "base/gbk.h"

namespace umbra::names {

namespace {

constexpr std::string_view kNamesSection = "names";
constexpr std::string_view kNotifySection = "notify";
// The warning for a line too long to look into says its limit in bytes.
static_assert(NamesLineCutter::kMaxLineBytes == 65536);

}  // namespace

const std::string* NameBook::NameOf(std::string_view gbkNumber) const {
  const auto found = names_.find(gbkNumber);
  return found == names_.end() || found->second.empty() ? nullptr : &found->second;
}

const std::string* NameBook::NameOfUtf8(std::string_view utf8Number) const {
  if (!anyName_) return nullptr;  // no conversion for a file without names
  return NameOf(Utf8ToGbk(utf8Number));
}

bool NameBook::Notifies(std::string_view gbkNumber) const {
  const auto found = notify_.find(gbkNumber);
  return found == notify_.end() || found->second;
}

bool NameBook::AddName(std::string gbkNumber, std::string utf8Name) {
  const bool named = !utf8Name.empty();
  if (!names_.emplace(std::move(gbkNumber), std::move(utf8Name)).second) return false;
  anyName_ = anyName_ || named;
  return true;
}

bool NameBook::AddNotify(std::string gbkNumber, bool notify) {
  return notify_.emplace(std::move(gbkNumber), notify).second;
}

NamesParser::NamesParser(std::function<void(const SkippedLine&)> onSkipped)
    : onSkipped_(std::move(onSkipped)), cutter_([this](const NamesLine& line) { Line(line); }) {}

void NamesParser::Take(std::string_view piece) { cutter_.Take(piece); }

NameBook NamesParser::Finish() {
  cutter_.Finish();
  return std::move(book_);
}

void NamesParser::Line(const NamesLine& line) {
  ++lineNumber_;
  const auto skip = [this](std::string_view reason) { onSkipped_(SkippedLine{lineNumber_, reason}); };
  if (line.kind == LineKind::Ignored) return;
  if (line.kind == LineKind::TooLong) {
    skip("longer than 65536 bytes");
    return;
  }
  if (!line.utf8) {
    skip("not UTF-8 text");
    return;
  }
  switch (line.kind) {
    case LineKind::Section:
      section_ = line.name == kNamesSection    ? Section::Names
                 : line.name == kNotifySection ? Section::Notify
                                               : Section::Other;
      return;
    case LineKind::BrokenSection:
      skip("a section line without \"]\"");
      // What follows belongs to no section we know of.
      section_ = Section::Other;
      return;
    default:
      break;
  }
  if (section_ == Section::Other) return;
  if (section_ == Section::None) {
    skip("outside the [names] and [notify] sections");
    return;
  }
  if (line.kind == LineKind::NoEquals) {
    skip("no \"=\" between number and value");
    return;
  }
  if (line.name.empty()) {
    skip("no number before \"=\"");
    return;
  }
  std::string number = Utf8ToGbk(line.name);
  if (section_ == Section::Names) {
    if (!book_.AddName(std::move(number), std::string(line.value))) skip("a second name for the same number");
  } else if (line.value != "0" && line.value != "1") {
    skip("the notify value is neither 0 nor 1");
  } else if (!book_.AddNotify(std::move(number), line.value == "1")) {
    skip("a second notify line for the same number");
  }
}

ParsedNames ParseNames(std::string_view text) {
  ParsedNames parsed;
  NamesParser parser([&parsed](const SkippedLine& line) {
    if (parsed.skippedCount++ < ParsedNames::kSkippedKept) parsed.skipped.push_back(line);
  });
  parser.Take(text);
  parsed.book = parser.Finish();
  return parsed;
}

}  // namespace umbra::names
