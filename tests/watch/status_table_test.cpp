#include "watch/status_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "watch/text_split.h"

namespace umbra {
namespace {

std::vector<std::string> Numbers(const StatusTable& table) {
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < table.size(); ++i) numbers.emplace_back(table.Number(i));
  return numbers;
}

struct CutCase {
  const char* name;
  std::string field;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class StatusTableCutTest : public ::testing::TestWithParam<CutCase> {};

// The rows are the pieces the reference cutter gives, one for one, and the
// query lists them in the same order.
TEST_P(StatusTableCutTest, RowsAreTheFieldsPieces) {
  StatusTable table;
  table.TakeNumbers(GetParam().field);
  const PieceList pieces = AnalyzeStr(GetParam().field, ",");
  EXPECT_EQ(Numbers(table), pieces);
  EXPECT_EQ(table.NumbersText(), GetParam().field);
  std::string joined = "head";
  for (const std::string& piece : pieces) joined += piece + ":";
  std::string appended = "head";
  table.AppendEachNumber(appended, ':');
  EXPECT_EQ(appended, joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTableCutTest,
    ::testing::Values(CutCase{"One", "123456"},
                      CutCase{"OddLengths", "1,22,333,4444,55555,666666,7777777,12345678901"},
                      CutCase{"Duplicates", "111,111,222,111"},
                      CutCase{"EmptyPiecesBetweenAndAround", ",111,,222,"},
                      CutCase{"EmptyField", ""},
                      CutCase{"OnlyCommas", ",,,"},
                      CutCase{"BlanksStay", " 1, 2 "},
                      // "\x81," is one character: its comma cuts nothing, the one after it does.
                      CutCase{"CommaAsSecondByte", "1\x81,2,3"},
                      CutCase{"CommaAfterTwoLeadBytes", "1\x81\x81,2"},
                      CutCase{"GbkNumbers", "\xC5\xE4\xD6\xC3,\xCA\xFD,1"},
                      CutCase{"EndsAtNul", std::string("1,2\0,3", 6)},
                      CutCase{"LeadByteLast", "1,\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts of commas, lead bytes, NULs and digits in every mix, longer than a
// block of the byte search, against the reference cutter.
TEST(StatusTable, RowsAreTheReferencePiecesOfAnyText) {
  std::mt19937 random(7);
  const char alphabet[] = {',', ',', '\x81', '\xFE', '1', '2', '\0', '\x80', 'A'};
  for (int round = 0; round < 3000; ++round) {
    std::string field(random() % 70, '\0');
    for (char& c : field) c = alphabet[random() % sizeof alphabet];
    StatusTable table;
    table.TakeNumbers(field);
    ASSERT_EQ(Numbers(table), AnalyzeStr(field, ",")) << ::testing::PrintToString(field);
  }
}

TEST(StatusTable, ACodeStaysWithItsPositionWhenTheNumbersChange) {
  StatusTable table;
  table.TakeNumbers("111,222,333");
  table.SetStateCode(0, "1");
  table.SetStateCode(1, "0");
  table.SetStateCode(2, "2=x\x81;");
  table.TakeNumbers("444,555,666,777");
  EXPECT_EQ(Numbers(table), (std::vector<std::string>{"444", "555", "666", "777"}));
  EXPECT_EQ(table[0].stateCode, "1");
  EXPECT_EQ(table[1].stateCode, "0");
  EXPECT_EQ(table[2].stateCode, "2=x\x81;");
  EXPECT_EQ(table[3].stateCode, "");

  // A surplus row's code goes with it: the row that later takes its place
  // starts empty.
  table.TakeNumbers("444,555");
  table.TakeNumbers("444,555,666");
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].stateCode, "");
}

TEST(StatusTable, EveryCodeReadsBackAsSetAndAWalkComparesItByItsBytes) {
  const std::vector<std::string> codes{"1", "0", "", "10", "01", " 1", "1\r\n", "x", "0", "\x81\x81", "1"};
  StatusTable table;
  table.TakeNumbers("1");
  for (const std::string& code : codes) {
    table.SetStateCode(0, code);
    EXPECT_EQ(table.StateCode(0), code);
    EXPECT_EQ(table[0].number, "1");
    for (const std::string& other : codes) {
      StatusTable::Walk walk(table);
      walk.NextNumber();
      EXPECT_EQ(walk.CodeIs(other), other == code) << "code " << code << ", other " << other;
    }
  }
}

TEST(StatusTable, AWalkGivesEveryRowsNumberInOrder) {
  for (const std::string field : {"1,22,,333,\x81,4,", "5", ""}) {
    StatusTable table;
    table.TakeNumbers(field);
    StatusTable::Walk walk(table);
    for (std::size_t row = 0; row < table.size(); ++row) {
      EXPECT_EQ(walk.NextNumber(), table.Number(row));
      EXPECT_EQ(walk.Row(), row);
    }
  }
}

TEST(StatusTable, ACopyKeepsItsOwnRows) {
  StatusTable table;
  table.TakeNumbers("1,2");
  table.SetStateCode(1, "other");
  const StatusTable copy = table;
  table.TakeNumbers("3");
  table.SetStateCode(0, "0");
  EXPECT_EQ(Numbers(copy), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(copy[0].stateCode, "");
  EXPECT_EQ(copy[1].stateCode, "other");
}

}  // namespace
}  // namespace umbra
