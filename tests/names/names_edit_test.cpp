#include "names/names_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "base/gbk.h"
#include "names/name_book.h"
#include "names/names_lines.h"

namespace umbra::names {
namespace {

struct EditCase {
  const char* name;
  std::string before;
  std::string number;
  std::string newName;  // empty: remove
  std::string after;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class WithNameTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(WithNameTest, ChangesTheOneLineAndKeepsTheRest) {
  const EditCase& c = GetParam();
  const std::string after = WithName(c.before, c.number, c.newName);
  EXPECT_EQ(after, c.after);
  // What was written reads back, with nothing skipped that was not skipped before.
  const ParsedNames parsed = ParseNames(after);
  const std::string* name = parsed.book.NameOfUtf8(c.number);
  if (c.newName.empty()) {
    EXPECT_EQ(name, nullptr);
  } else {
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, TrimBlanks(c.newName));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithNameTest,
    ::testing::Values(
        EditCase{"NewFile", "", "10001", "张三", "[names]\n10001=张三\n"},
        EditCase{"ReplacesInPlace", "; mine\n[names]\n10001=张三\n10002=李四\n", "10001", "老张",
                 "; mine\n[names]\n10001=老张\n10002=李四\n"},
        EditCase{"AddsAtTheEndOfTheSection", "[names]\n10001=张三\n\n[notify]\n10001=0\n", "10002", "李四",
                 "[names]\n10001=张三\n10002=李四\n\n[notify]\n10001=0\n"},
        EditCase{"AddsTheSectionWhenMissing", "[notify]\n10001=0", "10001", "张三",
                 "[notify]\n10001=0\n[names]\n10001=张三\n"},
        EditCase{"EmptyNameRemovesTheLine", "[names]\n10001=张三\n10002=李四\n", "10001", "",
                 "[names]\n10002=李四\n"},
        EditCase{"RemovingWhatIsNotThereChangesNothing", "[names]\r\n10002=李四", "10001", "",
                 "[names]\r\n10002=李四"},
        EditCase{"KeepsTheFilesLineEnds", "[names]\r\n10002=李四\r\n", "10001", "张三",
                 "[names]\r\n10002=李四\r\n10001=张三\r\n"},
        EditCase{"LastLineWithoutEndGetsOne", "[names]\n10002=李四", "10001", "张三",
                 "[names]\n10002=李四\n10001=张三\n"},
        EditCase{"DuplicatesGoWithTheEdit", "[names]\n10001=张三\n10001=李四\n", "10001", "王五",
                 "[names]\n10001=王五\n"},
        EditCase{"MatchesTheKeyAsTheReaderDoes", "[names]\n 10001 = 张三\n", "10001", "李四",
                 "[names]\n10001=李四\n"},
        EditCase{"OtherSectionsKeepTheirNumbers", "[later]\n10001=x\n[names]\n", "10001", "张三",
                 "[later]\n10001=x\n[names]\n10001=张三\n"},
        // The reader passes over a line that is not UTF-8, so it ends no
        // section for the editor either.
        EditCase{"LinesThatAreNotUtf8AreInvisible", "[names]\n[\xC0]\n10001=old\n", "10001", "",
                 "[names]\n[\xC0]\n"},
        EditCase{"BlanksAroundTheNameGo", "", "10001", " 张三\t", "[names]\n10001=张三\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WithNotify, OffWritesZeroAndOnRemovesTheLine) {
  const std::string off = WithNotify("[names]\n10001=张三\n", "10001", false);
  EXPECT_EQ(off, "[names]\n10001=张三\n[notify]\n10001=0\n");
  EXPECT_FALSE(ParseNames(off).book.Notifies("10001"));
  EXPECT_EQ(WithNotify(off, "10001", true), "[names]\n10001=张三\n[notify]\n");
  EXPECT_EQ(WithNotify("[notify]\n10001=1\n", "10001", false), "[notify]\n10001=0\n");
}

TEST(WithName, RefusesWhatALineCannotHold) {
  for (const std::string number : {"", "a=b", "1\n2", "[x", ";1", "#1", " 1", "\xC0"}) {
    EXPECT_THROW(WithName("", number, "x"), NamesEditError) << number;
  }
  for (const std::string name : {"a\nb", "a\rb", "\xC0"}) {
    EXPECT_THROW(WithName("", "10001", name), NamesEditError) << name;
  }
}

}  // namespace
}  // namespace umbra::names
