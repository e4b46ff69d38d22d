#include "base/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace umbra {
namespace {

TEST(UpToNul, EndsAtTheFirstNulByte) {
  EXPECT_EQ(UpToNul(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(UpToNul("abc"), "abc");
  EXPECT_EQ(UpToNul(std::string("\0", 1)), "");
}

TEST(CaseFolding, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("Set-Cookie", "set-cookie"));
  EXPECT_FALSE(EqualsIgnoringCase("Set-Cookie", "Set-Cookie2"));
  // 0xC1 and 0xE1 differ by 0x20 like 'A' and 'a', but are no ASCII letters.
  EXPECT_FALSE(EqualsIgnoringCase("\xC1", "\xE1"));
  EXPECT_EQ(LowerAscii("GBK\xC1Z"), "gbk\xC1z");
  EXPECT_TRUE(ContainsIgnoringCase("gzip, Chunked", "chunked"));
  EXPECT_FALSE(ContainsIgnoringCase("chunk", "chunked"));
}

TEST(TrimBlanks, TakesBlanksAndTabsFromBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t a b \t"), "a b");
  EXPECT_EQ(TrimBlanks("\r\n"), "\r\n");
  EXPECT_EQ(TrimBlanks("   "), "");
}

struct Utf8Case {
  const char* name;
  std::string in;
  std::string out;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class ValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Test, ReplacesEachMaximalSubpartOfAnIllFormedSequenceOnce) {
  EXPECT_EQ(ValidUtf8(GetParam().in), GetParam().out);
}

#define R "\xEF\xBF\xBD"  // U+FFFD

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8Test,
    ::testing::Values(
        Utf8Case{"Empty", "", ""}, Utf8Case{"Ascii", "10001", "10001"},
        Utf8Case{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)},
        // The shortest and longest forms of each length, and the ends of
        // the ranges the lead bytes narrow.
        Utf8Case{"EveryLength", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                 "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        Utf8Case{"Chinese", "你好", "你好"},
        Utf8Case{"BeforeAndAfterSurrogates", "\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},
        // 你好 in GBK, as a file name copied from Windows: C4 E3 BA C3.
        // C4 wants a continuation and gets E3; E3 BA wants a third and
        // gets C3; C3 is cut short by the end.
        Utf8Case{"Gbk", "\xC4\xE3\xBA\xC3.txt", R R R ".txt"},
        Utf8Case{"GbkAmongDigits", "1\xD5\xC5" "2", "1" R R "2"},
        // Overlong forms: their lead (C0, C1) or second byte is out of range,
        // so every byte is a subpart of its own.
        Utf8Case{"OverlongTwoBytes", "\xC0\xAF", R R},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", R R R},
        Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", R R R R},
        Utf8Case{"Surrogate", "\xED\xA0\x80", R R R},
        Utf8Case{"LowSurrogate", "\xED\xBF\xBF", R R R},
        Utf8Case{"BeyondU10FFFF", "\xF4\x90\x80\x80", R R R R},
        Utf8Case{"NoLeadByteAtAll", "\xF5\x80\xFE\xFF", R R R R},
        Utf8Case{"LoneContinuations", "\x80\xBF", R R},
        // A sequence cut short, by the end or by another byte, is one
        // subpart however much of it came.
        Utf8Case{"TruncatedAtTheEnd", "a\xE4\xBD", "a" R},
        Utf8Case{"TruncatedFourBytes", "\xF0\x9F\x98z", R "z"},
        Utf8Case{"TruncatedThenValid", "\xE4\xBD\xE4\xBD\xA0", R "你"},
        // The standard's own example: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
        Utf8Case{"MixedRun", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
                 "a" R R R "b" R "c" R R "d"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef R

}  // namespace
}  // namespace umbra
