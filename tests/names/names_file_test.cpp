#include "names/names_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/names/names_file_fixture.h"
#include "tests/support/temp_working_dir.h"

namespace umbra::names {
namespace {

TEST_F(NamesFileTest, MissingFileIsNoNamesAndNoWarning) {
  CapturedStream warnings;
  const NameBook book = LoadNames(Path(), warnings.Get());
  EXPECT_EQ(book.NameOf("10001"), nullptr);
  EXPECT_TRUE(book.Notifies("10001"));
  EXPECT_EQ(warnings.Text(), "");
  EXPECT_EQ(LoadNames(std::nullopt, warnings.Get()).NameOf("10001"), nullptr);
}

TEST_F(NamesFileTest, DamagedLinesAreWarnedByLineAndTheRestRead) {
  std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
  test::WriteFileBytes(Path(), "[names]\n10001 张三\n10002=李四\n");
  CapturedStream warnings;
  const NameBook book = LoadNames(Path(), warnings.Get());
  ASSERT_NE(book.NameOf("10002"), nullptr);
  EXPECT_EQ(*book.NameOf("10002"), "李四");
  EXPECT_EQ(warnings.Text(), Path() + ":2: skipped: no \"=\" between number and value\n");
}

TEST_F(NamesFileTest, SavesMakeTheFolderAndEditTheFile) {
  SaveName(Path(), "10001", "张三");
  SaveNotify(Path(), "10002", false);
  SaveName(Path(), "10001", "老张");
  EXPECT_EQ(test::ReadFileBytes(Path()), "[names]\n10001=老张\n[notify]\n10002=0\n");
  // Nothing left beside it.
  EXPECT_EQ(test::DirectorySnapshot(dir_.Path() / "config/umbrascope").size(), 1u);
}

// A file of many damaged lines names the first ten and counts the rest.
TEST_F(NamesFileTest, ManyDamagedLinesAreCountedAfterTheFirstTen) {
  std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
  std::string text = "[names]\n";
  for (int i = 0; i < 1000; ++i) text += "junk\n";
  test::WriteFileBytes(Path(), text + "10001=张三\n");
  CapturedStream warnings;
  const NameBook book = LoadNames(Path(), warnings.Get());
  ASSERT_NE(book.NameOf("10001"), nullptr);
  std::string expected;
  for (int line = 2; line <= 11; ++line) {
    expected += Path() + ":" + std::to_string(line) + ": skipped: no \"=\" between number and value\n";
  }
  expected += Path() + ": 1000 lines skipped in all, the first 10 named above\n";
  EXPECT_EQ(warnings.Text(), expected);
}

}  // namespace
}  // namespace umbra::names
