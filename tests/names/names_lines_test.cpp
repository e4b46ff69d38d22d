#include "names/names_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra::names {
namespace {

// A line as the cutter handed it on, its views copied.
struct CutLine {
  std::size_t begin;
  std::size_t end;
  LineKind kind;
  bool utf8;
  std::string name;
  std::string value;
  bool operator==(const CutLine&) const = default;
};
void PrintTo(const CutLine& l, std::ostream* os) {
  *os << "[" << l.begin << "," << l.end << ") kind " << static_cast<int>(l.kind) << (l.utf8 ? "" : " not UTF-8")
      << " name " << ::testing::PrintToString(l.name) << " value " << ::testing::PrintToString(l.value);
}

std::vector<CutLine> CutInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
  std::vector<CutLine> lines;
  NamesLineCutter cutter([&lines](const NamesLine& l) {
    lines.push_back({l.begin, l.end, l.kind, l.utf8, std::string(l.name), std::string(l.value)});
  });
  std::size_t at = 0;
  for (const std::size_t cut : cuts) {
    cutter.Take(text.substr(at, cut - at));
    at = cut;
  }
  cutter.Take(text.substr(at));
  cutter.Finish();
  return lines;
}

// A file read in pieces gives the lines the whole text gives, wherever the
// pieces end: inside a CR LF, after a lone CR, inside the byte order mark,
// inside a line too long to keep.
TEST(NamesLineCutter, PiecesCutAnywhereGiveTheLinesOfTheWholeText) {
  const std::string tooLong(NamesLineCutter::kMaxLineBytes + 1, 'x');
  const std::string text = "\xEF\xBB\xBF[names]\r\n10001 = 张三\r\r\n; note\n" + tooLong + "\r\n10002=\xC0\r[x\nend";
  const std::vector<CutLine> whole = CutInPieces(text, {});
  ASSERT_EQ(whole, (std::vector<CutLine>{
                       {3, 12, LineKind::Section, true, "names", ""},
                       {12, 27, LineKind::Entry, true, "10001", "张三"},
                       {27, 29, LineKind::Ignored, true, "", ""},
                       {29, 36, LineKind::Ignored, true, "", ""},
                       {36, 36 + tooLong.size() + 2, LineKind::TooLong, true, "", ""},
                       {36 + tooLong.size() + 2, 36 + tooLong.size() + 10, LineKind::Entry, false, "10002", "\xC0"},
                       {36 + tooLong.size() + 10, 36 + tooLong.size() + 13, LineKind::BrokenSection, true, "", ""},
                       {36 + tooLong.size() + 13, text.size(), LineKind::NoEquals, true, "", ""},
                   }));
  // Every single cut among the short lines, and pairs of cuts around the
  // long one.
  for (std::size_t cut = 1; cut < 40; ++cut) {
    ASSERT_EQ(CutInPieces(text, {cut}), whole) << "cut at " << cut;
  }
  for (const std::size_t first : {35u, 36u, 37u}) {
    for (std::size_t second = 36 + tooLong.size() - 2; second < text.size(); ++second) {
      ASSERT_EQ(CutInPieces(text, {first, second}), whole) << "cut at " << first << " and " << second;
    }
  }
}

// A line exactly as long as the limit is still read; the byte order mark
// counts only at the very start.
TEST(NamesLineCutter, TheLimitIsTheLongestLineRead) {
  const std::string longest = "1=" + std::string(NamesLineCutter::kMaxLineBytes - 2, 'n');
  const std::vector<CutLine> lines = CutInPieces(longest + "\n\xEF\xBB\xBF[names]", {100, 1000});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, LineKind::Entry);
  EXPECT_EQ(lines[0].value.size(), NamesLineCutter::kMaxLineBytes - 2);
  EXPECT_EQ(lines[1].kind, LineKind::NoEquals);
}

}  // namespace
}  // namespace umbra::names
