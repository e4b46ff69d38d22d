#include "watch/history_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

using test::ReadFileBytes;
using test::TempWorkingDir;

class HistoryWriterTest : public ::testing::Test {
 protected:
  TempWorkingDir dir_;
};

std::size_t BytesOf(const char* number, const char* line) {
  return UnwrittenLine{UnwrittenLine::Target::History, number, line}.Bytes();
}

// With nowhere to set them aside, lines kept while they cannot be written
// are bounded in memory: the oldest go first, and the writer tells what it
// dropped.
TEST_F(HistoryWriterTest, KeptLinesInMemoryAloneAreBoundedAndWrittenInOrderOnceTheyCanBe) {
  HistoryWriter writer(
      HistoryWriter::Keeping{BytesOf("1", "line 3") + BytesOf("1", "line 4") + BytesOf("1", "line 5"), std::nullopt});
  std::filesystem::create_directory("1.txt");
  EXPECT_THROW(writer.Write("1", "line 1"), HistoryFileError);
  // Behind a kept line a new one waits without being tried.
  for (const char* line : {"line 2", "line 3", "line 4", "line 5"}) EXPECT_NO_THROW(writer.Write("1", line));
  writer.Write("2", "other");
  EXPECT_EQ(writer.KeptCount(), 3u);
  const HistoryWriter::Dropped dropped = writer.TakeDropped();
  EXPECT_EQ(dropped.count, 2u);
  EXPECT_EQ(dropped.first, "1.txt: line 1");
  EXPECT_EQ(writer.TakeDropped().count, 0u);

  const auto failures = writer.WriteKept();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].number, "1");
  EXPECT_EQ(failures[0].message.rfind("Cannot create file \"" + (dir_.Path() / "1.txt").string() + "\". ", 0), 0u);
  EXPECT_EQ(failures[0].message, failures[0].message.substr(0, failures[0].message.size() - failures[0].cause.size()) +
                                     failures[0].cause);
  EXPECT_EQ(writer.KeptCount(), 3u);

  std::filesystem::remove("1.txt");
  EXPECT_TRUE(writer.WriteKept().empty());
  EXPECT_EQ(writer.KeptCount(), 0u);
  writer.Write("1", "line 6");
  EXPECT_EQ(ReadFileBytes("1.txt"), "line 3\r\nline 4\r\nline 5\r\nline 6\r\n");
  EXPECT_EQ(ReadFileBytes("2.txt"), "other\r\n");

  // A number that names no file of the folder is refused at every write and
  // never kept: no scan could write its lines.
  EXPECT_THROW(writer.Write("a/b", "x"), HistoryFileError);
  EXPECT_EQ(writer.KeptCount(), 0u);
}

}  // namespace
}  // namespace umbra
