// Whatever regional format the history lines were written in, the reader
// running under that same format reads every one of them back: the writer's
// date-time text run backwards, as well as the program's own forms.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "tests/support/scoped_time_locale.h"
#include "history/history_reader.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_working_dir.h"
#include "history/date_time_text.h"
#include "history/history_file.h"
#include "history/event_texts.h"

namespace umbra {
namespace {


class WrittenLinesReadBackTest : public ::testing::TestWithParam<const char*> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
  test::TempWorkingDir dir_;
};

TEST_P(WrittenLinesReadBackTest, EveryLineWrittenUnderTheLocaleIsReadBack) {
  test::ScopedTimeLocale locale(GetParam());
  if (!locale.Available()) GTEST_SKIP() << GetParam() << " is not generated on this machine";
  // Midnight (the date alone), the first hour after it and noon (which a
  // 12-hour clock writes as 12), a day past the twelfth (day and month
  // cannot be swapped), the last second of a day, another century's year.
  const std::vector<LocalDateTime> moments{
      {2026, 12, 11, 0, 0, 0},  {2026, 12, 11, 0, 30, 5}, {2026, 12, 11, 12, 0, 0},
      {2026, 1, 25, 8, 41, 11}, {2026, 1, 25, 20, 41, 11}, {2026, 2, 28, 23, 59, 59},
      {1999, 7, 4, 13, 5, 9},
  };
  HistoryFiles files;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const std::string& event = i % 2 == 0 ? texts::CameOnlineAgain() : texts::WentInvisible();
    files.AppendLine("10001", HistoryLineText(moments[i], event));
  }
  const HistoryLog log = ReadHistoryLog("10001.txt");
  EXPECT_TRUE(log.skippedLines.empty()) << test::ReadFileBytes("10001.txt");
  ASSERT_EQ(log.events.size(), moments.size()) << test::ReadFileBytes("10001.txt");
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const LocalDateTime& read = log.events[i].at;
    const LocalDateTime& written = moments[i];
    EXPECT_EQ(std::vector<int>({read.year, read.month, read.day, read.hour, read.minute, read.second}),
              std::vector<int>({written.year, written.month, written.day, written.hour, written.minute,
                                written.second}))
        << GbkToUtf8(DateTimeText(written));
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, WrittenLinesReadBackTest,
                         ::testing::Values("en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8",
                                           "zh_CN.UTF-8", "zh_TW.UTF-8", "C"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '.' || c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace umbra
