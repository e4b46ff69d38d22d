// The history folder as the history view reads it, again and again: only
// regular "*.txt" files with history lines, a file read again only once it
// changed, and nothing ever opened that could keep the reader waiting.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/gbk.h"
#include "history/history_folder.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

void WriteHistory(const std::string& file, const std::string& utf8Lines) {
  test::WriteFileBytes(file, Utf8ToGbk(utf8Lines));
}

std::vector<std::string> Numbers(const std::vector<std::shared_ptr<const NumberHistory>>& read) {
  std::vector<std::string> numbers;
  for (const auto& history : read) numbers.push_back(history->number);
  return numbers;
}

class HistoryFolderTest : public ::testing::Test {
 protected:
  test::TempWorkingDir dir_;
};

TEST_F(HistoryFolderTest, ListsRegularHistoryFilesByNumberAndNeverOpensAnythingElse) {
  WriteHistory("10002.txt", "2026/12/10 8:00:00-----离线\r\n");
  WriteHistory("888.txt", "2026/12/10 8:00:00-----在线!\r\n");
  WriteHistory("notes.txt", "not a history file\r\n");
  WriteHistory("10001.log", "2026/12/10 8:00:00-----在线!\r\n");
  std::filesystem::create_directory("folder.txt");
  // Opened for reading, a FIFO with no writer would wait for ever.
  ASSERT_EQ(mkfifo("10003.txt", 0600), 0);
  std::filesystem::create_symlink("10003.txt", "10004.txt");

  HistoryFolder folder(".");
  EXPECT_EQ(Numbers(folder.Read()), (std::vector<std::string>{"888", "10002"}));
}

TEST_F(HistoryFolderTest, ReadsAgainOnlyWhatChanged) {
  WriteHistory("10001.txt", "2026/12/10 8:00:00-----在线!\r\n");
  WriteHistory("10002.txt", "2026/12/10 8:00:00-----离线\r\n");
  HistoryFolder folder(".");
  const auto first = folder.Read();
  ASSERT_EQ(first.size(), 2u);

  {
    std::ofstream append("10002.txt", std::ios::binary | std::ios::app);
    append << Utf8ToGbk("2026/12/10 9:00:00-----上线了!!!\r\n");
  }
  WriteHistory("10003.txt", "2026/12/10 8:00:00-----在线!\r\n");
  const auto second = folder.Read();

  ASSERT_EQ(Numbers(second), (std::vector<std::string>{"10001", "10002", "10003"}));
  EXPECT_EQ(second[0], first[0]) << "an unchanged file is not read again";
  EXPECT_NE(second[1], first[1]);
  EXPECT_EQ(second[1]->log.events.size(), 2u);

  std::filesystem::remove("10001.txt");
  EXPECT_EQ(Numbers(folder.Read()), (std::vector<std::string>{"10002", "10003"}));
}

}  // namespace
}  // namespace umbra
