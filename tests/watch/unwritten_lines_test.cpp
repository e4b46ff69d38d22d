#include "watch/unwritten_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

UnwrittenLine Line(const std::string& number, const std::string& text) {
  return UnwrittenLine{UnwrittenLine::Target::History, number, text};
}

class UnwrittenLinesTest : public ::testing::Test {
 protected:
  std::vector<fs::path> SpillFiles() const {
    std::vector<fs::path> files;
    if (!fs::exists(spill_)) return files;
    for (const auto& entry : fs::directory_iterator(spill_)) files.push_back(entry.path().filename());
    return files;
  }

  test::TempWorkingDir dir_;
  const fs::path spill_ = dir_.Path() / "spill";
  const std::string folder_ = Utf8(dir_.Path());
};

// Far more lines than memory holds wait on disk and come back in order as
// room is made; a file that keeps failing holds up none of the others.
TEST_F(UnwrittenLinesTest, LinesBeyondTheMemoryBoundWaitOnDiskAndComeBackInOrder) {
  const std::size_t tenLines = 10 * Line("a", "line 000").Bytes();
  std::map<std::string, std::vector<std::string>> written;
  std::vector<std::string> expectedA;
  std::vector<std::string> expectedB;
  {
    UnwrittenLines lines(tenLines, Utf8(spill_), folder_);
    for (int i = 0; i < 100; ++i) {
      const std::string text = "line " + std::to_string(1000 + i);
      (i % 2 == 0 ? expectedA : expectedB).push_back(text);
      lines.Keep(Line(i % 2 == 0 ? "a" : "b", text));
    }
    EXPECT_EQ(lines.Flush(), std::nullopt);
    EXPECT_LE(lines.MemoryBytes(), tenLines);
    EXPECT_EQ(lines.Count(), 100u);

    lines.WriteInOrder([&written](const UnwrittenLine& line) {
      if (line.number == "b") return false;
      written[line.number].push_back(line.text);
      return true;
    });
    EXPECT_EQ(written["a"], expectedA);
    EXPECT_EQ(lines.Count(), 50u);
    EXPECT_TRUE(lines.Waiting(UnwrittenLine::Target::History, "b"));
    EXPECT_FALSE(lines.Waiting(UnwrittenLine::Target::History, "a"));
    // Lines kept meanwhile go behind those on disk.
    for (const char* number : {"b", "a", "b"}) {
      const std::string text = std::string("later ") + number;
      (number[0] == 'a' ? expectedA : expectedB).push_back(text);
      lines.Keep(Line(number, text));
    }
    EXPECT_EQ(lines.Flush(), std::nullopt);

    lines.WriteInOrder([&written](const UnwrittenLine& line) {
      written[line.number].push_back(line.text);
      return true;
    });
    EXPECT_EQ(written["b"], expectedB);
    EXPECT_EQ(written["a"], expectedA);
    EXPECT_EQ(lines.Count(), 0u);
  }
  EXPECT_TRUE(SpillFiles().empty());
}

// Only what a writer that is gone for certain left for the same working
// folder is taken over, and of it only what it had not written yet.
TEST_F(UnwrittenLinesTest, TakesOverOnlyWhatAGoneWriterLeftForTheSameFolder) {
  fs::create_directories(spill_);
  // No process has this id (the largest a Linux or Windows system gives is
  // far below it).
  const std::string gone = "2147483600";
  const auto spillOf = [&](const std::string& writer, const std::string& folder, long long created,
                           const std::vector<std::string>& texts, std::vector<std::uint64_t> done) {
    std::string bytes = SpillHeader(created, folder);
    std::uint64_t seq = 1;
    for (const std::string& text : texts) AppendSpillEntry(bytes, seq++, Line("7 7", text));
    for (const std::uint64_t d : done) bytes += SpillDoneLine(d);
    test::WriteFileBytes(spill_ / (writer + "-" + std::to_string(created) + "-0.spill"), bytes);
  };
  spillOf(gone, folder_ + "/elsewhere", 100, {"not ours"}, {});
  std::vector<fs::path> untouched{gone + "-100-0.spill"};
#ifndef _WIN32
  // A process that runs (init, whoever asks) may be writing its spill now.
  spillOf("1", folder_, 150, {"still being written"}, {});
  untouched.push_back("1-150-0.spill");
#endif
  spillOf(gone, folder_, 300, {"third", "fourth"}, {});
  spillOf(gone, folder_, 200, {"first", "written already", "second"}, {2});
  // A line cut short by the writer's death is not read.
  {
    std::string bytes = test::ReadFileBytes(spill_ / (gone + "-300-0.spill"));
    test::WriteFileBytes(spill_ / (gone + "-300-0.spill"), bytes + "h 3 7%207 cut");
  }

  std::vector<std::string> written;
  {
    UnwrittenLines lines(1 << 20, Utf8(spill_), folder_);
    EXPECT_TRUE(lines.Waiting(UnwrittenLine::Target::History, "7 7"));
    EXPECT_EQ(lines.Count(), 4u);
    lines.WriteInOrder([&written](const UnwrittenLine& line) {
      EXPECT_EQ(line.number, "7 7");
      written.push_back(line.text);
      return true;
    });
  }
  EXPECT_EQ(written, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  std::vector<fs::path> left = SpillFiles();
  std::sort(left.begin(), left.end());
  std::sort(untouched.begin(), untouched.end());
  EXPECT_EQ(left, untouched);
}

// Nowhere to set lines aside: memory alone holds them, and beyond its bound
// the oldest are dropped and told.
TEST_F(UnwrittenLinesTest, WithoutASpillTheOldestBeyondTheBoundAreDropped) {
  UnwrittenLines lines(2 * Line("a", "line 1").Bytes(), std::nullopt, folder_);
  for (const char* text : {"line 1", "line 2", "line 3"}) lines.Keep(Line("a", text));
  EXPECT_EQ(lines.Count(), 2u);
  UnwrittenLines::Dropped dropped = lines.TakeDropped();
  EXPECT_EQ(dropped.count, 1u);
  ASSERT_TRUE(dropped.first);
  EXPECT_EQ(dropped.first->text, "line 1");
  std::vector<std::string> written;
  lines.WriteInOrder([&written](const UnwrittenLine& line) {
    written.push_back(line.text);
    return true;
  });
  EXPECT_EQ(written, (std::vector<std::string>{"line 2", "line 3"}));
  EXPECT_TRUE(SpillFiles().empty());
}

}  // namespace
}  // namespace umbra
