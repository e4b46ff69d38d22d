#include "names/names_lines.h"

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

std::vector<NamesLine> SplitNamesLines(std::string_view text) {
  std::vector<NamesLine> lines;
  std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (start < text.size()) {
    std::size_t contentEnd = text.find_first_of("\r\n", start);
    if (contentEnd == std::string_view::npos) contentEnd = text.size();
    std::size_t end = contentEnd < text.size() ? contentEnd + 1 : contentEnd;
    if (contentEnd < text.size() && text[contentEnd] == '\r' && end < text.size() && text[end] == '\n') ++end;
    NamesLine line = Classified(TrimBlanks(text.substr(start, contentEnd - start)));
    line.begin = start;
    line.end = end;
    lines.push_back(line);
    start = end;
  }
  return lines;
}

}  // namespace umbra::names
