#include "names/names_lines.h"

#include <utility>

namespace umbra::names {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

NamesLine Classified(std::string_view content) {
  NamesLine line;
  line.utf8 = IsUtf8(content);
  if (content.empty() || content.front() == ';' || content.front() == '#') return line;
  if (content.front() == '[') {
    if (content.back() != ']') {
      line.kind = LineKind::BrokenSection;
      return line;
    }
    line.kind = LineKind::Section;
    line.name = TrimBlanks(content.substr(1, content.size() - 2));
    return line;
  }
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    line.kind = LineKind::NoEquals;
    return line;
  }
  line.kind = LineKind::Entry;
  line.name = TrimBlanks(content.substr(0, equals));
  line.value = TrimBlanks(content.substr(equals + 1));
  return line;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned int low = 0x80;  // the second byte's range; later ones are 80..BF
    unsigned int high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;   // overlong
      if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;   // overlong
      if (b == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

NamesLineCutter::NamesLineCutter(std::function<void(const NamesLine&)> onLine) : onLine_(std::move(onLine)) {}

void NamesLineCutter::Keep(std::string_view bytes) {
  if (overlong_) return;
  if (partial_.size() + bytes.size() > kMaxLineBytes) {
    overlong_ = true;
    partial_.clear();
    return;
  }
  partial_.append(bytes);
}

void NamesLineCutter::HandOn(std::string_view content, std::uint64_t end) {
  NamesLine line;
  std::uint64_t begin = lineBegin_;
  if (overlong_ || content.size() > kMaxLineBytes) {
    line.kind = LineKind::TooLong;
  } else {
    if (first_ && content.starts_with(kByteOrderMark)) {
      content.remove_prefix(kByteOrderMark.size());
      begin += kByteOrderMark.size();
    }
    line = Classified(TrimBlanks(content));
  }
  line.begin = static_cast<std::size_t>(begin);
  line.end = static_cast<std::size_t>(end);
  first_ = false;
  lineBegin_ = end;
  onLine_(line);
  partial_.clear();
  overlong_ = false;
}

void NamesLineCutter::Take(std::string_view piece) {
  if (piece.empty()) return;
  std::size_t i = 0;
  if (crPending_) {
    // The line ended at the CR that ended the piece before; an LF right
    // after it belongs to the same line end.
    crPending_ = false;
    i = piece.front() == '\n' ? 1 : 0;
    HandOn(partial_, taken_ + i);
  }
  while (i < piece.size()) {
    const std::size_t contentEnd = piece.find_first_of("\r\n", i);
    if (contentEnd == std::string_view::npos) {
      Keep(piece.substr(i));
      break;
    }
    std::size_t after = contentEnd + 1;
    if (piece[contentEnd] == '\r') {
      if (after == piece.size()) {
        Keep(piece.substr(i, contentEnd - i));
        crPending_ = true;
        break;
      }
      if (piece[after] == '\n') ++after;
    }
    std::string_view content = piece.substr(i, contentEnd - i);
    if (!partial_.empty() || overlong_) {
      Keep(content);
      content = partial_;
    }
    HandOn(content, taken_ + after);
    i = after;
  }
  taken_ += piece.size();
}

void NamesLineCutter::Finish() {
  if (crPending_ || !partial_.empty() || overlong_) HandOn(partial_, taken_);
  crPending_ = false;
}

void ForEachNamesLine(std::string_view text, const std::function<void(const NamesLine&)>& visit) {
  NamesLineCutter cutter(visit);
  cutter.Take(text);
  cutter.Finish();
}

}  // namespace umbra::names
