// Whatever regional format the history lines were written in, the reader
// reads every one of them back under any regional format: a file written
// under one locale and read under another, as when the user changes it or
// copies the files to another machine.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <tuple>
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


// The locales whose forms the program has written and must read: the C
// locale and the Chinese ones write its own form; the others a 12-hour
// clock, the day before the month, dots, Japanese units.
const char* const kLocales[] = {"C",           "zh_CN.UTF-8", "zh_TW.UTF-8", "en_US.UTF-8",
                                "en_GB.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "ru_RU.UTF-8"};

std::string TestName(const char* locale) {
  std::string name = locale;
  for (char& c : name) {
    if (c == '.' || c == '-') c = '_';
  }
  return name;
}

std::vector<int> Fields(const LocalDateTime& at) {
  return {at.year, at.month, at.day, at.hour, at.minute, at.second};
}

// Written under the first locale, read under the second.
class WrittenLinesReadBackTest : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
  test::TempWorkingDir dir_;
};

TEST_P(WrittenLinesReadBackTest, EveryLineWrittenUnderOneLocaleIsReadUnderAnother) {
  const auto [writer, reader] = GetParam();
  // Midnight (the date alone), the first hour after it and noon (which a
  // 12-hour clock writes as 12), a day past the twelfth (the only line that
  // shows which of day and month comes first), the last second of a day,
  // another century's year: in time order, as the watch writes them.
  const std::vector<LocalDateTime> moments{
      {1999, 7, 4, 13, 5, 9},    {2026, 1, 25, 8, 41, 11}, {2026, 1, 25, 20, 41, 11},
      {2026, 2, 28, 23, 59, 59}, {2026, 12, 11, 0, 0, 0},  {2026, 12, 11, 0, 30, 5},
      {2026, 12, 11, 12, 0, 0},
  };
  std::string written;
  {
    test::ScopedTimeLocale locale(writer);
    if (!locale.Available()) GTEST_SKIP() << writer << " is not generated on this machine";
    HistoryFiles files;
    for (std::size_t i = 0; i < moments.size(); ++i) {
      const std::string& event = i % 2 == 0 ? texts::CameOnlineAgain() : texts::WentInvisible();
      files.AppendLine("10001", HistoryLineText(moments[i], event));
    }
    written = GbkToUtf8(test::ReadFileBytes("10001.txt"));
  }
  test::ScopedTimeLocale locale(reader);
  if (!locale.Available()) GTEST_SKIP() << reader << " is not generated on this machine";
  const HistoryLog log = ReadHistoryLog("10001.txt");
  EXPECT_TRUE(log.skippedLines.empty()) << written;
  EXPECT_FALSE(log.dayMonthUndecided) << written;
  ASSERT_EQ(log.events.size(), moments.size()) << written;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    EXPECT_EQ(Fields(log.events[i].at), Fields(moments[i])) << written;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, WrittenLinesReadBackTest,
                         ::testing::Combine(::testing::ValuesIn(kLocales), ::testing::ValuesIn(kLocales)),
                         [](const auto& info) {
                           return TestName(std::get<0>(info.param)) + "_read_under_" +
                                  TestName(std::get<1>(info.param));
                         });

// A file of the first twelve days of a month, written where the month comes
// first, cannot show its order: it is read in the reader's own order, and
// said to be undecided.
TEST(WrittenLinesReadBack, AFileThatCannotShowItsOrderIsReadInTheReadersOrderAndSaidSo) {
  test::ScopedTimeZone zone{test::kChinaTime};
  test::TempWorkingDir dir;
  const std::string file = "05/06/2026 10:00:00-----" + texts::CameOnlineAgain() + "\r\n" +
                           "05/06/2026 11:00:00-----" + texts::WentInvisible() + "\r\n";
  struct Reader {
    const char* locale;
    int month;  // the month it reads
  };
  for (const Reader& reader : {Reader{"C", 6}, Reader{"de_DE.UTF-8", 6}, Reader{"en_US.UTF-8", 5}}) {
    test::ScopedTimeLocale locale(reader.locale);
    if (!locale.Available()) continue;
    const HistoryLog log = ReadHistoryText(file);
    EXPECT_TRUE(log.dayMonthUndecided) << reader.locale;
    ASSERT_EQ(log.events.size(), 2u) << reader.locale;
    EXPECT_EQ(log.events[0].at.month, reader.month) << reader.locale;
    EXPECT_EQ(log.events[1].at.month, reader.month) << reader.locale;
  }
}

}  // namespace
}  // namespace umbra
