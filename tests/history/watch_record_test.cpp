#include "history/watch_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "history/watch_record_file.h"
#include "tests/support/temp_working_dir.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace umbra {
namespace {

using Spans = std::vector<TimeSpan>;

// Each number's spans come from the sets that listed it: a number taken off
// the list counts no longer, one put on counts from then. A span written
// again while it lasts counts once, with its latest end.
TEST(WatchRecordRead, EachNumberHasTheSpansOfTheSetsThatListedIt) {
  // Numbers more than a change of one needs to name.
  std::vector<std::string> others;
  for (int i = 0; i < 20; ++i) others.push_back(std::to_string(100000 + i));
  const auto with = [&others](std::vector<std::string> stems) {
    stems.insert(stems.end(), others.begin(), others.end());
    return MakeWatchedSet(std::move(stems));
  };
  const WatchedSet first = with({"3", "1", "2", "1"});
  const WatchedSet second = with({"1", "2", "4"});
  const std::string text = WatchRecordHeaderLine(50) + WatchedSetLine(first) + WatchedSpanLine(first.id, 100, 150) +
                           WatchedSpanLine(first.id, 100, 200) + WatchedSetLine(second, first) +
                           WatchedSpanLine(second.id, 200, 300) + WatchedSpanLine(first.id, 400, 400);
  // The change of set is told as what came and went.
  EXPECT_EQ(WatchedSetLine(second, first), "delta " + second.id + " " + first.id + " -3 +4\n");

  const WatchRecord record = WatchRecord::Parse(text);
  EXPECT_EQ(record.Since(), 50);
  EXPECT_EQ(record.For("1").spans, (Spans{{100, 300}, {400, 400}}));
  EXPECT_EQ(record.For("3").spans, (Spans{{100, 200}, {400, 400}}));
  EXPECT_EQ(record.For("4").spans, (Spans{{200, 300}}));
  EXPECT_TRUE(record.For("5").spans.empty());
  EXPECT_EQ(record.For("5").recordSince, 50);
  // Made small, it says the same of every number in fewer lines.
  const std::string small = record.Compacted();
  EXPECT_LT(small.size(), text.size());
  const WatchRecord again = WatchRecord::Parse(small);
  for (const char* number : {"1", "2", "3", "4", "5"}) {
    EXPECT_EQ(again.For(number).spans, record.For(number).spans) << number;
  }
  EXPECT_EQ(again.Since(), 50);
}

// What a killed writer cut short, or anything else that does not read as a
// line of the record, is skipped; the rest counts.
TEST(WatchRecordRead, SkipsLinesThatDoNotRead) {
  const WatchedSet set = MakeWatchedSet({"1"});
  const std::string text = WatchedSetLine(set) + "span " + set.id + " 100 200\n" +  // no header
                           "span " + set.id + " 300 250\n" +                      // ends before it begins
                           "span 0123456789abcdef 100 900\n" +                    // a set never defined
                           "delta fedcba9876543210 0123456789abcdef +1\n" +      // a change of nothing
                           "set 0123456789ABCDEF 1\n" +                           // not an id
                           "span " + set.id + " 500 6x\n" +                          // not a number
                           "\n" + "span " + set.id + " 700 800";                  // cut short
  const WatchRecord record = WatchRecord::Parse(text);
  EXPECT_EQ(record.For("1").spans, (Spans{{100, 200}}));
  // Without a header, it counts from its earliest span.
  EXPECT_EQ(record.Since(), 100);
}

// A number is named by its history file's name: blanks, "%" and control
// bytes, which the form uses, are escaped.
TEST(WatchRecordRead, NamesWithBlanksAndPercentSignsReadBack) {
  const WatchedSet set = MakeWatchedSet({" 456", "5%", "a\tb", "你好"});
  const std::string line = WatchedSetLine(set);
  // "set", the id and four names, each after one blank.
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 5) << line;
  const WatchRecord record = WatchRecord::Parse(line + WatchedSpanLine(set.id, 1, 2));
  set.ForEach([&record](std::string_view stem) { EXPECT_EQ(record.For(stem).spans, (Spans{{1, 2}})) << stem; });
  EXPECT_TRUE(record.For("456").spans.empty());
}

class WatchRecordFileTest : public ::testing::Test {
 protected:
  test::TempWorkingDir dir_;
};

// The record is begun with its header at its first line, and knows the sets
// it holds; one deleted and begun again holds none of them.
TEST_F(WatchRecordFileTest, BeginsTheRecordAndKnowsTheSetsItHolds) {
  const WatchedSet set = MakeWatchedSet({"1"});
  WatchRecordFile file;
  EXPECT_FALSE(file.Holds(set.id));
  file.Append(WatchedSetLine(set) + WatchedSpanLine(set.id, 1000, 1010));
  EXPECT_TRUE(file.Holds(set.id));
  EXPECT_EQ(test::ReadFileBytes(kWatchRecordFileName),
            WatchRecordHeaderLine(1000) + WatchedSetLine(set) + WatchedSpanLine(set.id, 1000, 1010));

  // Another writer's record that holds it is believed.
  WatchRecordFile other;
  EXPECT_TRUE(other.Holds(set.id));

  std::filesystem::remove(kWatchRecordFileName);
  file.Append(WatchedSpanLine(set.id, 2000, 2010));
  EXPECT_FALSE(file.Holds(set.id));
}

// A writer killed in mid-line leaves the record without its last line end;
// the next writer's line starts a line of its own, and only the cut one is
// lost.
TEST_F(WatchRecordFileTest, ALineCutShortCostsOnlyItself) {
  const WatchedSet set = MakeWatchedSet({"1"});
  test::WriteFileBytes(kWatchRecordFileName, WatchRecordHeaderLine(10) + WatchedSetLine(set) +
                                                 WatchedSpanLine(set.id, 10, 20) + "span " + set.id + " 10 3");
  WatchRecordFile file;
  file.Append(WatchedSpanLine(set.id, 40, 50));
  const WatchRecord record = WatchRecord::Parse(test::ReadFileBytes(kWatchRecordFileName));
  EXPECT_EQ(record.For("1").spans, (Spans{{10, 20}, {40, 50}}));
}

// Grown well past what it held, the record is written again in its fewest
// lines, saying the same.
TEST_F(WatchRecordFileTest, AGrownRecordIsMadeSmallAgain) {
  const WatchedSet set = MakeWatchedSet({"1", "2"});
  WatchRecordFile file;
  file.Append(WatchedSetLine(set) + WatchedSpanLine(set.id, 0, 0));
  const std::size_t line = WatchedSpanLine(set.id, 0, 100000).size();
  // Fifty lines an append: the record grows past its bound in some two
  // hundred writes, which Wine's slow file calls also make in seconds.
  std::string lines;
  for (long long to = 120; to < 120 * 10000; to += 120) {
    lines += WatchedSpanLine(set.id, 0, to);
    if (to / 120 % 50 == 0) file.Append(std::exchange(lines, std::string()));
  }
  if (!lines.empty()) file.Append(lines);
  const std::string bytes = test::ReadFileBytes(kWatchRecordFileName);
  EXPECT_LT(bytes.size(), WatchRecordFile::kCompactAfterAtLeast + 200 + line * 2);
  EXPECT_EQ(WatchRecord::Parse(bytes).For("2").spans, (Spans{{0, 120 * 9999}}));
}

#ifndef _WIN32
// Two processes write one folder's record at once, each as often as it can,
// while each makes it small again now and then: the folder's lock keeps
// every line whole and none is lost.
TEST_F(WatchRecordFileTest, WritersInTwoProcessesLoseNoLine) {
  constexpr long long kLines = 3000;
  const auto writer = [](const char* number) {
    return [number] {
      const WatchedSet set = MakeWatchedSet({number});
      WatchRecordFile file;
      file.Append(WatchedSetLine(set) + WatchedSpanLine(set.id, 0, 0));
      for (long long to = 1; to <= kLines; ++to) {
        // Apart, so that a lost line would leave a gap.
        file.Append(WatchedSpanLine(set.id, 10 * to, 10 * to + 10));
      }
      return std::string("done");
    };
  };
  std::string second;
  std::thread other([&] { second = test::RunInChild(writer("2")); });
  const std::string first = test::RunInChild(writer("1"));
  other.join();
  ASSERT_EQ(first, "done");
  ASSERT_EQ(second, "done");
  const WatchRecord record = WatchRecord::Parse(test::ReadFileBytes(kWatchRecordFileName));
  for (const char* number : {"1", "2"}) {
    EXPECT_EQ(record.For(number).spans, (Spans{{0, 0}, {10, 10 * kLines + 10}})) << number;
  }
}
#endif

}  // namespace
}  // namespace umbra
