// Where GBK characters begin, by both rules. Every cut the program makes
// (the numbers field, the presence reply, the profile file) stands on these,
// so a wrong answer splits a Chinese character or cuts at its second byte.

#include "base/gbk_characters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace umbra {
namespace {

// The rule walked forward from the start, one character after the other:
// a lead byte and whatever follows it make one character.
std::vector<bool> StartsByWalking(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t at = 0; at < text.size(); at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1) {
    starts[at] = true;
  }
  return starts;
}

struct StartsCase {
  const char* name;
  std::string text;
  std::string starts;  // "s" where a character begins, "-" on a second byte
};
void PrintTo(const StartsCase& c, std::ostream* os) { *os << c.name; }

class GbkCharacterStartsTest : public ::testing::TestWithParam<StartsCase> {};

TEST_P(GbkCharacterStartsTest, AskedAboutEveryByte) {
  const std::string& text = GetParam().text;
  GbkCharacterStarts starts(text.data());
  std::string found;
  for (std::size_t at = 0; at < text.size(); ++at) found += starts.StartsCharacter(text.data() + at) ? 's' : '-';
  EXPECT_EQ(found, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkCharacterStartsTest,
    ::testing::Values(StartsCase{"Ascii", "10001,2", "sssssss"},
                      // 你好 and a "," after it.
                      StartsCase{"TwoCharacters", "\xC4\xE3\xBA\xC3,", "s-s-s"},
                      // A "," can be the second byte after any lead byte.
                      StartsCase{"CommaAsSecondByte", "1\x81,2", "ss-s"},
                      StartsCase{"EvenRunBeforeComma", "\x81\x81,", "s-s"},
                      StartsCase{"OddRunBeforeComma", "\x81\x81\x81,", "s-s-"},
                      // 0xFF begins nothing and takes nothing.
                      StartsCase{"NoLeadByte", "\xFF,\x80,", "ssss"},
                      StartsCase{"LeadByteLast", "a\x81", "ss"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scan asks only about its delimiters, far apart, and the runs before
// them reach back across earlier ones: the count carried from the position
// asked before must make the same answers as a walk from the start.
TEST(GbkCharacterStartsSkipping, AgreesWithAWalkFromTheStart) {
  const std::string alphabet = "\x81\x82\x40,a";
  std::mt19937 random(20261212);
  for (int round = 0; round < 5000; ++round) {
    std::string text(random() % 20, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const std::vector<bool> expected = StartsByWalking(text);
    GbkCharacterStarts starts(text.data());
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 4) {
      ASSERT_EQ(starts.StartsCharacter(text.data() + at), expected[at])
          << "text " << ::testing::PrintToString(text) << " at " << at;
    }
  }
}

TEST(GbkCharacterStartsSkipping, AskingTheSamePlaceAgainGivesTheSameAnswer) {
  const std::string text = "\x81\x81\x81,";
  GbkCharacterStarts starts(text.data());
  EXPECT_FALSE(starts.StartsCharacter(text.data() + 3));
  EXPECT_FALSE(starts.StartsCharacter(text.data() + 3));
}

struct LengthCase {
  const char* name;
  std::string text;
  std::size_t at;
  std::size_t length;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class GbkCharacterLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GbkCharacterLengthTest, TakesASecondByteOnlyWhenItCanEndACharacter) {
  EXPECT_EQ(GbkCharacterLength(GetParam().text, GetParam().at), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkCharacterLengthTest,
    ::testing::Values(LengthCase{"Ascii", "k=v", 0, 1},
                      LengthCase{"Chinese", "\xC5\xE4", 0, 2},
                      // The ASCII bytes that end characters: the edges of the range.
                      LengthCase{"AtSignEnds", "\x81@", 0, 2},
                      LengthCase{"TildeEnds", "\x81~", 0, 2},
                      LengthCase{"BracketEnds", "\x81]", 0, 2},
                      // The bytes that never end one leave the lead byte alone.
                      LengthCase{"EqualsStandsAlone", "\x81=", 0, 1},
                      LengthCase{"DeleteStandsAlone", "\x81\x7F", 0, 1},
                      LengthCase{"FFStandsAlone", "\x81\xFF", 0, 1},
                      LengthCase{"LeadByteLast", "a\x81", 1, 1},
                      LengthCase{"NoLeadByte", "\xFF@", 0, 1},
                      LengthCase{"FromTheMiddle", "a\xFE\x80", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace umbra
