#include "names/name_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/gbk.h"

namespace umbra::names {
namespace {

struct LinesCase {
  const char* name;
  std::string text;
  std::map<std::string, std::string> names;  // UTF-8 number -> name
  std::vector<std::string> silenced;        // UTF-8 numbers set to 0
  std::vector<std::size_t> skippedLines;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class ParseNamesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ParseNamesTest, ReadsGoodLinesAndSkipsDamagedOnesByNumber) {
  const LinesCase& c = GetParam();
  const ParsedNames parsed = ParseNames(c.text);
  std::vector<std::size_t> skipped;
  for (const SkippedLine& line : parsed.skipped) skipped.push_back(line.line);
  EXPECT_EQ(skipped, c.skippedLines);
  for (const auto& [number, name] : c.names) {
    const std::string* found = parsed.book.NameOf(Utf8ToGbk(number));
    ASSERT_NE(found, nullptr) << number;
    EXPECT_EQ(*found, name) << number;
  }
  // The numbers the case has no name for have none; every number the file
  // mentions, and one it does not, is checked for its notify setting.
  for (const std::string number : {"10001", "10002", "10003", "10004", "99999"}) {
    if (!c.names.contains(number)) {
      EXPECT_EQ(parsed.book.NameOf(number), nullptr) << number;
    }
    const bool silenced = std::find(c.silenced.begin(), c.silenced.end(), number) != c.silenced.end();
    EXPECT_EQ(parsed.book.Notifies(number), !silenced) << number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseNamesTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}, {}, {}},
        LinesCase{"NamesAndNotify", "[names]\n10001=张三\n10002=李四\n[notify]\n10002=0\n10001=1\n",
                  {{"10001", "张三"}, {"10002", "李四"}}, {"10002"}, {}},
        LinesCase{"BlanksAndCommentsPassOver",
                  "; who is who\n\n[names]\n  # not this one\n\t\n 10001 \t=  张三  \n", {{"10001", "张三"}}, {}, {}},
        LinesCase{"EqualsInTheNameStaysInIt", "[names]\n10001=a=b\n", {{"10001", "a=b"}}, {}, {}},
        LinesCase{"NoEqualsIsSkipped", "[names]\n10001 张三\n10002=李四\n", {{"10002", "李四"}}, {}, {2}},
        LinesCase{"EmptyNumberIsSkipped", "[names]\n=张三\n[notify]\n =0\n", {}, {}, {2, 4}},
        LinesCase{"EmptyNameIsNoName", "[names]\n10001=\n", {}, {}, {}},
        LinesCase{"NotUtf8IsSkipped", "[names]\n10001=\xD5\xC5\xC8\xFD\n10002=\xC0\n10003=李四\n",
                  {{"10003", "李四"}}, {}, {2, 3}},
        // UTF-8 that no valid text has: a UTF-16 surrogate (U+D800), an
        // overlong form, a code point above U+10FFFF, a cut sequence; and the
        // last valid ones before and after each.
        LinesCase{"IllFormedUtf8IsSkippedAtItsEdges",
                  "[names]\n10001=\xED\xA0\x80\n10002=\xED\x9F\xBF\n10003=\xEE\x80\x80\n"
                  "10004=\xF4\x8F\xBF\xBF\n10005=\xE0\x9F\xBF\n10006=\xF4\x90\x80\x80\n10007=\xE4\xB8\n"
                  "10008=\xED\xBF\xBF\n",
                  {{"10002", "\xED\x9F\xBF"}, {"10003", "\xEE\x80\x80"}, {"10004", "\xF4\x8F\xBF\xBF"}},
                  {},
                  {2, 6, 7, 8, 9}},
        LinesCase{"ByteOrderMarkIsNoText", "\xEF\xBB\xBF[names]\n10001=张三\n", {{"10001", "张三"}}, {}, {}},
        LinesCase{"FirstOfTwoLinesForANumberCounts",
                  "[names]\n10001=张三\n10001=李四\n[notify]\n10002=0\n10002=1\n", {{"10001", "张三"}}, {"10002"},
                  {3, 6}},
        LinesCase{"EmptyFirstNameStillTakesTheNumber", "[names]\n10001=\n10001=李四\n", {}, {}, {3}},
        LinesCase{"OtherSectionsAreLeftAlone", "[later]\n10001=x\nwhatever\n[names]\n10002=李四\n",
                  {{"10002", "李四"}}, {}, {}},
        LinesCase{"KeysBeforeAnySectionAreSkipped", "10001=张三\n[names]\n10002=李四\n", {{"10002", "李四"}}, {},
                  {1}},
        LinesCase{"BrokenSectionLineSkipsUntilTheNext", "[names\n10001=张三\n[names]\n10002=李四\n",
                  {{"10002", "李四"}}, {}, {1}},
        LinesCase{"NotifyTakesZeroOrOneOnly", "[notify]\n10001=off\n10002=0\n10003=\n", {}, {"10002"}, {2, 4}},
        LinesCase{"LineEndsOfEveryKind", "[names]\r\n10001=张三\r\n10002=李四\r10003=王五\n[notify]\r\n10004=0",
                  {{"10001", "张三"}, {"10002", "李四"}, {"10003", "王五"}}, {"10004"}, {}},
        LinesCase{"SkippedLineNumbersCountCrLfOnce", "[names]\r\n\r\nbroken\r\n", {}, {}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NameBook, AKeyMatchesTheNumberAsItsTextIsWatched) {
  // The watch knows a number as the GBK bytes of what was typed, and the
  // window turns a character GBK lacks into "?"; the key converts alike.
  const ParsedNames parsed = ParseNames("[names]\n你好=中文号\n号😀=表情\n[notify]\n你好=0\n");
  ASSERT_TRUE(parsed.skipped.empty());
  ASSERT_NE(parsed.book.NameOf(Utf8ToGbk("你好")), nullptr);
  EXPECT_EQ(*parsed.book.NameOf(Utf8ToGbk("你好")), "中文号");
  EXPECT_EQ(parsed.book.NameOf("\xC4\xE3\xBA\xC3"), parsed.book.NameOf(Utf8ToGbk("你好")));
  ASSERT_NE(parsed.book.NameOf(Utf8ToGbk("号?")), nullptr);
  EXPECT_EQ(*parsed.book.NameOf(Utf8ToGbk("号?")), "表情");
  EXPECT_FALSE(parsed.book.Notifies(Utf8ToGbk("你好")));
  // A history file's name is the number in UTF-8.
  ASSERT_NE(parsed.book.NameOfUtf8("你好"), nullptr);
  EXPECT_EQ(*parsed.book.NameOfUtf8("你好"), "中文号");
  EXPECT_EQ(parsed.book.NameOfUtf8("10001"), nullptr);
}

TEST(NameBook, AFileOfJunkKeepsAFewSkippedLinesAndCountsThemAll) {
  std::string text = "[names]\n";
  for (int i = 0; i < 1000; ++i) text += "junk\n";
  const ParsedNames parsed = ParseNames(text + "10001=张三\n");
  EXPECT_EQ(parsed.skippedCount, 1000u);
  ASSERT_EQ(parsed.skipped.size(), ParsedNames::kSkippedKept);
  EXPECT_EQ(parsed.skipped.back().line, ParsedNames::kSkippedKept + 1);
  ASSERT_NE(parsed.book.NameOf("10001"), nullptr);
}

TEST(NameBook, SkippedLinesSayWhy) {
  const ParsedNames parsed = ParseNames("[names]\n10001\n=x\n[notify]\n1=2\n");
  ASSERT_EQ(parsed.skipped.size(), 3u);
  EXPECT_EQ(parsed.skipped[0], (SkippedLine{2, "no \"=\" between number and value"}));
  EXPECT_EQ(parsed.skipped[1], (SkippedLine{3, "no number before \"=\""}));
  EXPECT_EQ(parsed.skipped[2], (SkippedLine{5, "the notify value is neither 0 nor 1"}));
}

}  // namespace
}  // namespace umbra::names
