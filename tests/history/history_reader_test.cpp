#include "history/history_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/gbk.h"
#include "tests/support/scoped_time_locale.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_working_dir.h"
#include "history/number_presence.h"

namespace umbra {
namespace {

using Kind = HistoryEventKind;

struct LineCase {
  const char* name;
  std::string lineUtf8;
  // Nothing: not a history line.
  std::optional<LocalDateTime> at;
  Kind kind = Kind::CameOnline;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class HistoryLineTest : public ::testing::TestWithParam<LineCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
};

TEST_P(HistoryLineTest, GivesTheMomentAndTheEventOrNothing) {
  const LineCase& c = GetParam();
  const std::string line = Utf8ToGbk(c.lineUtf8);
  const std::optional<HistoryEvent> event = ParseHistoryLine(line);
  if (!c.at) {
    EXPECT_FALSE(event.has_value());
    return;
  }
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->at.year, c.at->year);
  EXPECT_EQ(event->at.month, c.at->month);
  EXPECT_EQ(event->at.day, c.at->day);
  EXPECT_EQ(event->at.hour, c.at->hour);
  EXPECT_EQ(event->at.minute, c.at->minute);
  EXPECT_EQ(event->at.second, c.at->second);
  EXPECT_EQ(event->at.utcOffsetSeconds, 8 * 3600);
  EXPECT_EQ(event->kind, c.kind);
  EXPECT_EQ(event->EventText(), line.substr(line.find("-----") + 5));
}

INSTANTIATE_TEST_SUITE_P(
    WrittenLines, HistoryLineTest,
    ::testing::Values(
        // The forms the program has written, with every event text.
        LineCase{"NewSlashFormCameOnline", "2026/12/11 3:41:30-----在线!", LocalDateTime{2026, 12, 11, 3, 41, 30}, Kind::CameOnline},
        LineCase{"OldSlashFormWentOffline", "2026/12/10 20:34:05-----离线", LocalDateTime{2026, 12, 10, 20, 34, 5}, Kind::WentOffline},
        LineCase{"ChineseFormCameOnlineAgain", "2026年12月11日 03时41分30秒-----上线了!!!", LocalDateTime{2026, 12, 11, 3, 41, 30}, Kind::CameOnlineAgain},
        LineCase{"ChineseFormWentInvisible", "2027年01月02日 23时59分59秒-----隐身中!", LocalDateTime{2027, 1, 2, 23, 59, 59}, Kind::WentInvisible},
        LineCase{"NewFormOneDigitMonthAndDay", "2027/1/2 0:00:01-----隐身中!", LocalDateTime{2027, 1, 2, 0, 0, 1}, Kind::WentInvisible},
        LineCase{"DashForm", "2026-12-11 03:41:30-----离线", LocalDateTime{2026, 12, 11, 3, 41, 30}, Kind::WentOffline},
        // At midnight the date stands alone.
        LineCase{"MidnightSlashForm", "2026/12/11-----上线了!!!", LocalDateTime{2026, 12, 11, 0, 0, 0}, Kind::CameOnlineAgain},
        LineCase{"MidnightOldSlashForm", "2027/01/02-----离线", LocalDateTime{2027, 1, 2, 0, 0, 0}, Kind::WentOffline},
        LineCase{"MidnightChineseForm", "2026年12月11日-----在线!", LocalDateTime{2026, 12, 11, 0, 0, 0}, Kind::CameOnline},
        LineCase{"LeapDay", "2028/2/29 12:00:00-----离线", LocalDateTime{2028, 2, 29, 12, 0, 0}, Kind::WentOffline},
        // Other regions' forms, where the line alone shows the order of its
        // day and month.
        LineCase{"TwoDigitYearDayFirst", "26/12/11 03:41:30-----离线", LocalDateTime{2011, 12, 26, 3, 41, 30}, Kind::WentOffline},
        LineCase{"TwoDigitYear68Is2068", "31/12/68 23:59:59-----离线", LocalDateTime{2068, 12, 31, 23, 59, 59}, Kind::WentOffline},
        LineCase{"MonthFirstTwelveHourClock", "12/13/2026 07:22:08 PM-----在线!", LocalDateTime{2026, 12, 13, 19, 22, 8}, Kind::CameOnline},
        LineCase{"YearFirstTwelveHourClock", "2026/12/11 3:41:30 PM-----离线", LocalDateTime{2026, 12, 11, 15, 41, 30}, Kind::WentOffline},
        LineCase{"TwelveAmIsMidnight", "12/13/2026 12:00:01 am-----离线", LocalDateTime{2026, 12, 13, 0, 0, 1}, Kind::WentOffline},
        LineCase{"ChineseAfternoonBeforeTheTime", "2026年12月13日 下午 07时22分08秒-----离线", LocalDateTime{2026, 12, 13, 19, 22, 8}, Kind::WentOffline},
        LineCase{"JapaneseUnitsAndEventText", "2026年12月13日 19時36分47秒-----离线", LocalDateTime{2026, 12, 13, 19, 36, 47}, Kind::WentOffline},
        LineCase{"DotsDayFirst", "13.12.2026 19:36:47-----离线", LocalDateTime{2026, 12, 13, 19, 36, 47}, Kind::WentOffline}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    OtherLines, HistoryLineTest,
    ::testing::Values(
        LineCase{"Empty", "", std::nullopt},
        LineCase{"EventTextWithoutItsMark", "2026/12/11 3:41:30-----在线", std::nullopt},
        LineCase{"SomethingAfterTheEventText", "2026/12/11 3:41:30-----在线! ", std::nullopt},
        LineCase{"FourDashes", "2026/12/11 3:41:30----在线!", std::nullopt},
        // An event-log change line names the number: it is not a history line.
        LineCase{"EventLogChangeLine", "2026/12/11 3:41:30-----10001在线!", std::nullopt},
        LineCase{"EventLogFailureLine", "2026/12/11 3:41:30---远程数据加载失败----错误代码:x", std::nullopt},
        LineCase{"NoSuchDay", "2026/2/29 10:00:00-----离线", std::nullopt},
        LineCase{"NoSuchHour", "2026/12/11 24:00:00-----离线", std::nullopt},
        LineCase{"NoSeconds", "2026/12/11 3:41-----离线", std::nullopt},
        // Alone, a line cannot tell 11 December from 12 November.
        LineCase{"DayAndMonthEitherWay", "12/11/2026 03:41:30-----离线", std::nullopt},
        LineCase{"ThreeDigitYear", "26/12/111 03:41:30-----离线", std::nullopt},
        LineCase{"NoDayAndMonthEitherWay", "13/13/2026 03:41:30-----离线", std::nullopt},
        LineCase{"MixedForms", "2026年12月11日 03:41:30-----离线", std::nullopt},
        LineCase{"TwoBlanks", "2026/12/11  3:41:30-----离线", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Two-digit years as POSIX reads them: 69 to 99 are 19xx, the rest 20xx (a
// date's text alone: a moment before 1970 is beyond Windows' calendar).
TEST(HistoryLine, TwoDigitYearsTurnTheCenturyAt69) {
  const std::vector<std::pair<std::string, int>> years = {
      {"31/12/68", 2068}, {"31/12/69", 1969}, {"31/12/99", 1999}, {"31/12/00", 2000}};
  for (const auto& [text, year] : years) {
    const std::optional<LocalDateTime> at = ParseDateTimeText(text);
    ASSERT_TRUE(at.has_value()) << text;
    EXPECT_EQ(at->year, year) << text;
  }
}

TEST(HistoryLine, TextSavedAsUtf8IsNotAHistoryLine) {
  // An editor that saved the file as UTF-8 changed the event texts' bytes.
  EXPECT_FALSE(ParseHistoryLine("2026/12/11 3:41:30-----\xE5\x9C\xA8\xE7\xBA\xBF!").has_value());
}

// A file's reader keeps the date text of the lines before; a line whose
// date text starts like an earlier one must still be read as if alone.
TEST(HistoryLine, ALineReadInAFileGivesWhatItGivesAlone) {
  test::ScopedTimeZone zone{test::kChinaTime};
  const std::vector<std::string> lines = {
      "2026/12/11 3:41:30-----在线!",
      "2026/12/11 24:00:00-----离线",      // the same day, no such hour
      "2026/12/11 3:41-----离线",          // the same day, no seconds
      "2026/12/11-----上线了!!!",          // the same day, the date alone
      "2026/12/11 3:41:30 Uhr-----离线",  // the same day, something after the time
      "2026/12/1 23:59:59-----离线",       // a shorter date the earlier one starts with
      "2026/12/11 23:59:59-----隐身中!",
      "2026年12月11日 03时41分30秒-----上线了!!!",
      "2026/12/11 3:41:31-----离线",       // back to the first form, its date kept
      "2026年12月11日 03:41:30-----离线",  // the Chinese date with the other form's time
      "2026-12-11 03:41:30-----离线",
      "2026-12-11 3:41:30-----离线",
      "2026/2/28 10:00:00-----离线",
      "2026/2/29 10:00:00-----离线",
      "2026/12/11 3:41:30------上线了!!!",  // six dashes
      "2026/12/11 3:41:30-----在线!-----离线",
  };
  std::string file;
  for (const std::string& line : lines) file += Utf8ToGbk(line) + "\r\n";
  const HistoryLog log = ReadHistoryText(file);

  std::size_t nextEvent = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<HistoryEvent> alone = ParseHistoryLine(Utf8ToGbk(lines[i]));
    const bool skipped =
        std::find(log.skippedLines.begin(), log.skippedLines.end(), i + 1) != log.skippedLines.end();
    EXPECT_EQ(skipped, !alone.has_value()) << lines[i];
    if (!alone || skipped) continue;
    ASSERT_LT(nextEvent, log.events.size());
    const HistoryEvent& read = log.events[nextEvent++];
    EXPECT_EQ(read.epochSeconds, alone->epochSeconds) << lines[i];
    EXPECT_EQ(read.kind, alone->kind) << lines[i];
  }
  EXPECT_EQ(nextEvent, log.events.size());
  // What the cases above rely on: a day read once is not a day for good.
  EXPECT_EQ(log.events.size(), 9u);
}

// Most of a file's lines are read where they lie in a piece, their date
// compared with the day of the lines before. Whatever follows lines of its
// day, wherever a piece ends and whatever ends the lines, a line gives what
// it gives alone, and the line after it is still read.
struct AfterItsDayCase {
  const char* name;
  std::string lineUtf8;
  bool historyLine;
};
void PrintTo(const AfterItsDayCase& c, std::ostream* os) { *os << c.name; }

class AfterItsDayTest : public ::testing::TestWithParam<AfterItsDayCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
};

TEST_P(AfterItsDayTest, ALineGivesWhatItGivesAloneWhereverThePiecesAreCut) {
  const AfterItsDayCase& c = GetParam();
  const std::vector<std::string> lines = {
      Utf8ToGbk("2026/12/11 3:41:30-----在线!"),
      Utf8ToGbk("2026年12月11日 03时41分30秒-----离线"),
      Utf8ToGbk(c.lineUtf8),
      Utf8ToGbk("2026/12/11 5:00:00-----隐身中!"),
  };
  ASSERT_EQ(ParseHistoryLine(lines[2]).has_value(), c.historyLine);
  std::vector<std::pair<long long, Kind>> alone;
  std::vector<std::size_t> aloneSkipped;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::optional<HistoryEvent> event = ParseHistoryLine(lines[i])) {
      alone.emplace_back(event->epochSeconds, event->kind);
    } else {
      aloneSkipped.push_back(i + 1);
    }
  }
  for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + lineEnd;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      std::vector<std::pair<long long, Kind>> read;
      std::vector<std::size_t> skipped;
      HistoryLineStream stream(
          [&read](const HistoryEvent& event) { read.emplace_back(event.epochSeconds, event.kind); },
          [&skipped](std::size_t line) { skipped.push_back(line); });
      stream.Take(std::string_view(bytes).substr(0, cut));
      stream.Take(std::string_view(bytes).substr(cut));
      stream.Finish();
      const char* const endName = lineEnd == "\r\n" ? "CR LF" : lineEnd == "\n" ? "LF" : "CR";
      ASSERT_EQ(read, alone) << "cut at " << cut << ", lines ending in " << endName;
      ASSERT_EQ(skipped, aloneSkipped) << "cut at " << cut << ", lines ending in " << endName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AfterItsDayTest,
    ::testing::Values(
        AfterItsDayCase{"SameDayOtherTime", "2026/12/11 3:41:31-----上线了!!!", true},
        AfterItsDayCase{"SameDayTwoDigitHour", "2026/12/11 13:05:09-----隐身中!", true},
        AfterItsDayCase{"SameDayHourWithItsZero", "2026/12/11 03:41:30-----离线", true},
        AfterItsDayCase{"SameDayChineseForm", "2026年12月11日 23时59分59秒-----在线!", true},
        AfterItsDayCase{"SameDayChineseFormOneDigitHour", "2026年12月11日 3时41分30秒-----在线!", true},
        AfterItsDayCase{"SameDayDateAlone", "2026/12/11-----离线", true},
        AfterItsDayCase{"NextDay", "2026/12/12 0:00:01-----在线!", true},
        AfterItsDayCase{"DayBefore", "2026/12/10 23:59:59-----离线", true},
        AfterItsDayCase{"DayOfADateThatStartsTheSame", "2026/12/1 3:41:30-----离线", true},
        AfterItsDayCase{"DashForm", "2026-12-11 03:41:30-----离线", true},
        AfterItsDayCase{"SameDayNoSuchHour", "2026/12/11 24:00:00-----离线", false},
        AfterItsDayCase{"SameDayNoSuchMinute", "2026/12/11 3:60:00-----离线", false},
        AfterItsDayCase{"SameDayNoSuchSecond", "2026年12月11日 03时41分60秒-----离线", false},
        AfterItsDayCase{"SameDayLastSecond", "2026/12/11 23:59:59-----离线", true},
        AfterItsDayCase{"SameDayHighestDigits", "2026/12/11 99:99:99-----离线", false},
        AfterItsDayCase{"SameDayChineseFormNoSuchHour", "2026年12月11日 24时00分00秒-----离线", false},
        AfterItsDayCase{"SameDayChineseFormNoSuchMinute", "2026年12月11日 03时60分00秒-----离线", false},
        AfterItsDayCase{"SameDayChineseFormHighestDigits", "2026年12月11日 99时99分99秒-----离线", false},
        AfterItsDayCase{"SameDayOneDigitMinute", "2026/12/11 3:4:30-----离线", false},
        AfterItsDayCase{"SameDayOneDigitMinuteAndTwoColons", "2026/12/11 3:4::30-----离线", false},
        AfterItsDayCase{"SameDayOneDigitSecondAndSixDashes", "2026/12/11 3:41:3------离线", false},
        AfterItsDayCase{"SameDayThreeDigitSeconds", "2026/12/11 3:41:300-----离线", false},
        AfterItsDayCase{"SameDayThreeDigitHour", "2026/12/11 123:41:30-----离线", false},
        AfterItsDayCase{"SameDayNoSeconds", "2026/12/11 3:41-----离线", false},
        AfterItsDayCase{"SameDayTimeOfTheOtherForm", "2026年12月11日 03:41:30-----离线", false},
        // 是 and 时 share their first byte in GBK.
        AfterItsDayCase{"SameDayUnitOfTheSameFirstByte", "2026年12月11日 03是41分30秒-----离线", false},
        AfterItsDayCase{"SameDayTwelveHourClock", "2026/12/11 3:41:30 PM-----离线", true},
        AfterItsDayCase{"SameDaySomethingAfterTheTime", "2026/12/11 3:41:30 Uhr-----离线", false},
        AfterItsDayCase{"SameDayTwoBlanks", "2026/12/11  3:41:30-----离线", false},
        AfterItsDayCase{"SameDayFourDashes", "2026/12/11 3:41:30----离线", false},
        AfterItsDayCase{"SameDaySixDashes", "2026/12/11 3:41:30------离线", false},
        AfterItsDayCase{"SameDayEventCutShort", "2026/12/11 3:41:30-----上线了!!", false},
        AfterItsDayCase{"SameDaySomethingAfterTheEvent", "2026/12/11 3:41:30-----离线!", false},
        AfterItsDayCase{"SameDayTwoEvents", "2026/12/11 3:41:30-----在线!-----离线", false},
        AfterItsDayCase{"SameDayEventLogLine", "2026/12/11 3:41:30-----10001在线!", false},
        AfterItsDayCase{"SameDayDateAndBlankAlone", "2026/12/11 ", false},
        AfterItsDayCase{"SameDayTimeAlone", "2026/12/11 3:41:30", false},
        AfterItsDayCase{"NextDayThatDoesNotExist", "2026/12/32 3:41:30-----离线", false},
        AfterItsDayCase{"Empty", "", false},
        // Cut after its first byte, the rest of the line is a line of the day.
        AfterItsDayCase{"EndsAsALineOfTheDay", "x2026/12/11 3:41:30-----离线", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AfterItsDay, ALineWithANulAfterItsDateIsSkipped) {
  test::ScopedTimeZone zone{test::kChinaTime};
  const std::string day = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n");
  for (const std::size_t at : {11, 12, 18, 20, 24}) {
    std::string line = day;
    line[at] = '\0';
    const HistoryLog log = ReadHistoryText(day + line + day);
    EXPECT_EQ(log.events.size(), 2u) << at;
    EXPECT_EQ(log.skippedLines, std::vector<std::size_t>{2}) << at;
  }
}

// A whole file, as its lines reach the reader, and the sessions it gives.
struct FileCase {
  const char* name;
  std::string bytesUtf8;                  // converted to GBK
  std::vector<Kind> kinds;                // the events read, in order
  std::vector<std::size_t> skippedLines;  // numbered from 1
  // Start and end of each session as "hh:mm:ss".
  std::vector<std::pair<std::string, std::string>> sessions;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class HistoryFileReadTest : public ::testing::TestWithParam<FileCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
};

std::string Clock(const LocalDateTime& at) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", at.hour, at.minute, at.second);
  return text;
}

TEST_P(HistoryFileReadTest, ReadsEveryLineItCanAndCountsTheRest) {
  const FileCase& c = GetParam();
  const HistoryLog log = ReadHistoryText(Utf8ToGbk(c.bytesUtf8));
  std::vector<Kind> kinds;
  for (const HistoryEvent& event : log.events) kinds.push_back(event.kind);
  EXPECT_EQ(kinds, c.kinds);
  EXPECT_EQ(log.skippedLines, c.skippedLines);

  // As the lines alone tell them, with no watch record beside the file.
  std::vector<std::pair<std::string, std::string>> sessions;
  for (const OnlineSession& session : PresenceOf(log.events, {}).sessions) {
    sessions.emplace_back(Clock(session.startAt), Clock(session.endAt));
  }
  EXPECT_EQ(sessions, c.sessions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryFileReadTest,
    ::testing::Values(
        FileCase{"Empty", "", {}, {}, {}},
        FileCase{"WrittenByTheProgram",
                 "2026/12/10 20:34:05-----在线!\r\n2026/12/10 21:00:00-----隐身中!\r\n"
                 "2026/12/10 22:15:00-----上线了!!!\r\n2026/12/10 23:00:00-----隐身中!\r\n",
                 {Kind::CameOnline, Kind::WentInvisible, Kind::CameOnlineAgain, Kind::WentInvisible},
                 {},
                 {{"20:34:05", "21:00:00"}, {"22:15:00", "23:00:00"}}},
        // Both the old and the new form in one file, as after an update.
        FileCase{"OldFormThenNewForm",
                 "2026年12月11日 03时41分30秒-----离线\r\n2026/12/11 3:50:00-----上线了!!!\r\n"
                 "2026/12/11 4:05:10-----隐身中!\r\n",
                 {Kind::WentOffline, Kind::CameOnlineAgain, Kind::WentInvisible},
                 {},
                 {{"03:50:00", "04:05:10"}}},
        // Nothing says the number was watched after the last line.
        FileCase{"StillOnlineAtTheEnd",
                 "2026/12/11 3:41:30-----在线!\r\n2026/12/11 5:00:00-----上线了!!!\r\n",
                 {Kind::CameOnline, Kind::CameOnlineAgain},
                 {},
                 {{"03:41:30", "05:00:00"}}},
        FileCase{"LastLineWithoutLineEnd",
                 "2026/12/11 3:41:30-----在线!\r\n2026/12/11 4:00:00-----隐身中!",
                 {Kind::CameOnline, Kind::WentInvisible},
                 {},
                 {{"03:41:30", "04:00:00"}}},
        FileCase{"LoneLfAndLoneCr",
                 "2026/12/11 3:41:30-----在线!\n2026/12/11 4:00:00-----隐身中!\r2026/12/11-----离线\n",
                 {Kind::CameOnline, Kind::WentInvisible, Kind::WentOffline},
                 {},
                 {{"03:41:30", "04:00:00"}}},
        FileCase{"MidnightLineEndsASession",
                 "2026/12/10 23:30:00-----上线了!!!\r\n2026/12/11-----隐身中!\r\n",
                 {Kind::CameOnlineAgain, Kind::WentInvisible},
                 {},
                 {{"23:30:00", "00:00:00"}}},
        FileCase{"LinesItCannotReadAreCountedAndSkipped",
                 "2026/12/11 3:41:30-----在线!\r\n\r\nsomeone wrote this\r\n2026/12/11 4:00:00-----隐身中!\r\n"
                 "2026/12/11 4:10:00-----10001在线!",
                 {Kind::CameOnline, Kind::WentInvisible},
                 {2, 3, 5},
                 {{"03:41:30", "04:00:00"}}},
        // A new watch after a restart says "在线!" again: nothing says the
        // time between was watched, so the session before ends at its line.
        FileCase{"StartWhileOnlineAfterARestart",
                 "2026/12/11 1:00:00-----上线了!!!\r\n2026/12/11 8:00:00-----在线!\r\n"
                 "2026/12/11 9:00:00-----隐身中!\r\n",
                 {Kind::CameOnlineAgain, Kind::CameOnline, Kind::WentInvisible},
                 {},
                 {{"01:00:00", "01:00:00"}, {"08:00:00", "09:00:00"}}},
        // Seen again only at the moment it was seen offline: no session of
        // no length opens there.
        FileCase{"OfflineAfterARestartWhileOnline",
                 "2026/12/11 1:00:00-----上线了!!!\r\n2026/12/11 8:00:00-----离线\r\n",
                 {Kind::CameOnlineAgain, Kind::WentOffline},
                 {},
                 {{"01:00:00", "01:00:00"}}},
        FileCase{"EndsWithNoSessionOpenAreIgnored",
                 "2026/12/11 1:00:00-----离线\r\n2026/12/11 2:00:00-----隐身中!\r\n2026/12/11 3:00:00-----上线了!!!\r\n",
                 {Kind::WentOffline, Kind::WentInvisible, Kind::CameOnlineAgain},
                 {},
                 {{"03:00:00", "03:00:00"}}},
        // The clock was put back between the two lines.
        FileCase{"EndBeforeStartGivesNoLength",
                 "2026/12/11 9:00:00-----上线了!!!\r\n2026/12/11 8:00:00-----隐身中!\r\n",
                 {Kind::CameOnlineAgain, Kind::WentInvisible},
                 {},
                 {{"09:00:00", "09:00:00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryFileRead, NulInALineMakesThatLineUnreadableOnly) {
  const std::string bytes = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n") + std::string("2026/12/11\0x\r\n", 14) +
                            Utf8ToGbk("2026/12/11 4:00:00-----隐身中!\r\n");
  const HistoryLog log = ReadHistoryText(bytes);
  EXPECT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.skippedLines, std::vector<std::size_t>{2});
}

TEST(HistoryFileRead, SessionAcrossTheSpringForwardNightIsAnHourShorter) {
  if (!test::SummerTimeRulesAreRead()) GTEST_SKIP() << "the C runtime ignores the rule's summer-time dates";
  test::ScopedTimeZone zone(test::kCentralEuropeanTime);
  // Clocks go from 02:00 to 03:00 on 2026-03-29.
  const HistoryLog log = ReadHistoryText(
      Utf8ToGbk("2026/3/29 1:00:00-----上线了!!!\r\n2026/3/29 4:00:00-----隐身中!\r\n"));
  const std::vector<OnlineSession> sessions = PresenceOf(log.events, {}).sessions;
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].Seconds(), 2 * 3600);
  EXPECT_EQ(sessions[0].startAt.utcOffsetSeconds, 3600);
  EXPECT_EQ(sessions[0].endAt.utcOffsetSeconds, 7200);
}

// The reader carries a day's offset over to the next day and asks about a
// day that follows another only at its last second; on the days around a
// change of offset every line must still name its own moment, in a zone
// that changes in the small hours and in one that changes at midnight.
TEST(HistoryFileRead, LinesAroundBothChangesOfOffsetNameTheirMoments) {
  if (!test::SummerTimeRulesAreRead()) GTEST_SKIP() << "the C runtime ignores the rule's summer-time dates";
  struct Zone {
    const char* rules;
    std::vector<std::pair<std::string, long long>> lines;
  };
  const std::vector<Zone> zones = {
      {test::kCentralEuropeanTime,
       {
           {"2026/3/28 12:00:00", 1774695600},   // UTC+1
           {"2026/3/29 1:00:00", 1774742400},    // the night clocks go forward
           {"2026/3/29 4:00:00", 1774749600},
           {"2026/3/30 0:00:01", 1774821601},    // the first day wholly UTC+2
           {"2026/3/30 12:00:00", 1774864800},
           {"2026/10/24 12:00:00", 1792836000},  // UTC+2
           {"2026/10/25 12:00:00", 1792926000},  // the day clocks go back
           {"2026/10/26 0:30:00", 1792971000},   // UTC+1 again
       }},
      // A day of UTC+2, and months later the day clocks go forward, which
      // begins at UTC+1 and ends at UTC+2: its first moment is asked about.
      {test::kCentralEuropeanTime,
       {
           {"2025/10/20 12:00:00", 1760954400},
           {"2026/3/29 1:00:00", 1774742400},
       }},
      // UTC-3, and UTC-2 from the second Sunday of March, when 00:00 becomes
      // 01:00, to the first Sunday of November, when 00:00 becomes 23:00 of
      // the day before: the day after a day of one offset starts at another.
      {"AAA3BBB,M3.2.0/0,M11.1.0/0",
       {
           {"2026/3/7 12:00:00", 1772895600},    // UTC-3
           {"2026/3/8 12:00:00", 1772978400},    // UTC-2 from its first moment
           {"2026/3/9 0:30:00", 1773023400},
           {"2026/10/31 12:00:00", 1793455200},  // UTC-2, its last hour twice
           {"2026/11/1 12:00:00", 1793545200},   // UTC-3
           {"2026/11/2 0:30:00", 1793590200},
       }},
  };
  for (const Zone& zone : zones) {
    test::ScopedTimeZone scoped(zone.rules);
    std::string file;
    for (const auto& [text, moment] : zone.lines) file += text + "-----\xC0\xEB\xCF\xDF\r\n";
    const HistoryLog log = ReadHistoryText(file);
    ASSERT_EQ(log.events.size(), zone.lines.size()) << zone.rules;
    for (std::size_t i = 0; i < zone.lines.size(); ++i) {
      EXPECT_EQ(log.events[i].epochSeconds, zone.lines[i].second) << zone.rules << " " << zone.lines[i].first;
    }
  }
}

// The reader turns a line's date into a moment once per day of lines: lines
// of different days, however their dates' numbers line up, each name their
// own day, whatever came before them.
TEST(HistoryFileRead, LinesOfDifferentDaysNameTheirOwnDays) {
  test::ScopedTimeZone zone(test::kChinaTime);
  const std::vector<std::string> dates = {
      "2026/3/1", "2026/3/17",   // sixteen days apart, in a month of an odd number
      "2026/1/15", "2026/1/31",  // and in another
      "2026/2/1", "2026/3/1",    // the same day of the next month
      "2027/3/1", "2026/3/1",    // of another year, and back
      "2026/12/31", "2027/1/1",
  };
  std::string file;
  for (const std::string& date : dates) file += date + " 10:00:00-----\xC0\xEB\xCF\xDF\r\n";
  const HistoryLog log = ReadHistoryText(file);
  ASSERT_EQ(log.events.size(), dates.size());
  for (std::size_t i = 0; i < dates.size(); ++i) {
    EXPECT_EQ(log.events[i].epochSeconds, ParseHistoryLine(dates[i] + " 10:00:00-----\xC0\xEB\xCF\xDF")->epochSeconds)
        << dates[i] << " after " << (i > 0 ? dates[i - 1] : "nothing");
  }
  EXPECT_EQ(log.events[1].epochSeconds - log.events[0].epochSeconds, 16 * 24 * 3600);
}

TEST(HistoryFileRead, ReadsAFileWithoutChangingIt) {
  test::TempWorkingDir dir;
  const std::string bytes = Utf8ToGbk("2026/12/11 3:41:30-----在线!\nnot a line\r");
  test::WriteFileBytes("10001.txt", bytes);
  const HistoryLog log = ReadHistoryLog("10001.txt");
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.skippedLines, std::vector<std::size_t>{2});
  EXPECT_EQ(test::ReadFileBytes("10001.txt"), bytes);
}

// Lines read from pieces are the lines of the whole, wherever the pieces are
// cut: inside a line, between CR and LF, right after a line end.
TEST(HistoryLineStream, ReadsTheSameLinesWhereverThePiecesAreCut) {
  test::ScopedTimeZone zone(test::kChinaTime);
  const std::string bytes = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\nx\r\r\n2026/12/11 4:00:00-----隐身中!\n\n"
                                      "2026/12/11 5:00:00-----上线了!!!");
  const HistoryLog whole = ReadHistoryText(bytes);
  ASSERT_EQ(whole.events.size(), 3u);
  ASSERT_EQ(whole.skippedLines, (std::vector<std::size_t>{2, 3, 5}));
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    for (std::size_t second = cut; second <= bytes.size(); ++second) {
      HistoryLog log;
      HistoryLineStream stream([&log](const HistoryEvent& event) { log.events.push_back(event); },
                               [&log](std::size_t line) { log.skippedLines.push_back(line); });
      stream.Take(std::string_view(bytes).substr(0, cut));
      stream.Take(std::string_view(bytes).substr(cut, second - cut));
      stream.Take(std::string_view(bytes).substr(second));
      stream.Finish();
      ASSERT_EQ(log.events.size(), whole.events.size()) << "cut at " << cut << " and " << second;
      for (std::size_t i = 0; i < log.events.size(); ++i) {
        EXPECT_EQ(log.events[i].epochSeconds, whole.events[i].epochSeconds);
        EXPECT_EQ(log.events[i].kind, whole.events[i].kind);
      }
      ASSERT_EQ(log.skippedLines, whole.skippedLines) << "cut at " << cut << " and " << second;
    }
  }
}

// A "line" longer than 1 MiB is skipped and counted, and only a bounded part
// of it is ever held; the lines around it are read.
TEST(HistoryLineStream, ALineOverOneMebibyteIsSkippedAndCounted) {
  const std::string good = Utf8ToGbk("2026/12/11 3:41:30-----在线!");
  for (const std::size_t longLine : {HistoryLineStream::kMaxLineBytes, HistoryLineStream::kMaxLineBytes + 1}) {
    const std::string line = good + std::string(longLine - good.size(), '!');
    std::size_t events = 0;
    std::vector<std::size_t> skipped;
    HistoryLineStream stream([&events](const HistoryEvent&) { ++events; },
                             [&skipped](std::size_t number) { skipped.push_back(number); });
    stream.Take(good + "\r\n");
    // In pieces of 64 KiB, as a file or a pipe gives them, and whole.
    for (std::size_t at = 0; at < line.size(); at += 65536) stream.Take(std::string_view(line).substr(at, 65536));
    stream.Take("\r\n" + line + "\n" + good);
    stream.Finish();
    // A line of exactly the limit is still read (and is no history line).
    EXPECT_EQ(events, 2u);
    EXPECT_EQ(skipped, (std::vector<std::size_t>{2, 3})) << longLine;
  }
}

// The end of a line over the limit, in a piece of its own, reads like a
// history line; it is still the end of the long line, which is skipped.
TEST(HistoryLineStream, TheEndOfALineOverOneMebibyteIsNoLineOfItsOwn) {
  test::ScopedTimeZone zone(test::kChinaTime);
  const std::string good = Utf8ToGbk("2026/12/11 3:41:30-----在线!");
  // Over the limit with its end, and over it before its end.
  constexpr std::size_t kMax = HistoryLineStream::kMaxLineBytes;
  for (const std::size_t start : {kMax - good.size() + 1, kMax + 1}) {
    std::size_t events = 0;
    std::vector<std::size_t> skipped;
    HistoryLineStream stream([&events](const HistoryEvent&) { ++events; },
                             [&skipped](std::size_t number) { skipped.push_back(number); });
    stream.Take(good + "\r\n");
    stream.Take(std::string(start, 'x'));
    stream.Take(good + "\r\n" + good);
    stream.Finish();
    EXPECT_EQ(events, 2u) << start;
    EXPECT_EQ(skipped, std::vector<std::size_t>{2}) << start;
  }
}

// Changes come in batches, many lines at a time; what a reader is told still
// comes in the order of the file's lines, skipped lines among the changes,
// and every line a piece completed has been handed on when Take returns.
TEST(HistoryLineStream, HandsOnChangesAndSkippedLinesInTheOrderOfTheLines) {
  test::ScopedTimeZone zone(test::kChinaTime);
  // Far more lines than one batch holds, some skipped, two in a row among
  // them, and a run of good lines longer than a batch between two of them.
  const std::vector<std::size_t> skippedLines{1, 150, 151, 290, 700, 701, 1000};
  constexpr std::size_t kLines = 1000;
  const long long firstMoment = ParseHistoryLine(Utf8ToGbk("2026/12/11 3:00:01-----在线!"))->epochSeconds - 1;
  std::string bytes;
  std::vector<std::string> expected;  // "line N", or "skipped N"
  for (std::size_t line = 1; line <= kLines; ++line) {
    if (std::find(skippedLines.begin(), skippedLines.end(), line) != skippedLines.end()) {
      bytes += "not a history line\r\n";
      expected.push_back("skipped " + std::to_string(line));
      continue;
    }
    const std::size_t second = line;  // past 3:00:00
    bytes += Utf8ToGbk("2026/12/11 3:" + std::string(second / 60 < 10 ? "0" : "") + std::to_string(second / 60) + ":" +
                       std::string(second % 60 < 10 ? "0" : "") + std::to_string(second % 60) + "-----在线!\r\n");
    expected.push_back("line " + std::to_string(line));
  }
  // Pieces cut inside a line, right after a line's end, and one holding all
  // the rest.
  const std::size_t lineEndNear400 = bytes.find('\n', bytes.size() * 2 / 5) + 1;
  for (const std::vector<std::size_t>& cuts :
       {std::vector<std::size_t>{}, std::vector<std::size_t>{1234, lineEndNear400, 23456}}) {
    std::vector<std::string> told;
    HistoryLineStream stream(
        [&](std::span<const HistoryEvent> events) {
          for (const HistoryEvent& event : events) {
            told.push_back("line " + std::to_string(event.epochSeconds - firstMoment));
          }
        },
        [&](std::size_t line) { told.push_back("skipped " + std::to_string(line)); });
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
      stream.Take(std::string_view(bytes).substr(from, cut - from));
      from = cut;
      // Lines whose end the pieces so far hold, and no others: a CR ends a
      // line even before its LF comes.
      const std::size_t linesEnded = static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + cut, '\n')) +
                                     (bytes[cut - 1] == '\r' ? 1 : 0);
      ASSERT_EQ(told.size(), linesEnded) << "after the piece ending at " << cut;
    }
    stream.Take(std::string_view(bytes).substr(from));
    EXPECT_EQ(told.size(), kLines);
    stream.Finish();
    EXPECT_EQ(told, expected) << cuts.size() << " cuts";
  }
}

// Dates whose day and month could be either way round are read in the order
// the file's own lines show: a number past 12 settles it, or the first line
// that is in time order in one reading and not in the other. A file that
// shows neither is read in the reader's order (day first under the C
// locale) and said to be undecided.
struct OrderCase {
  const char* name;
  std::vector<std::string> dateTimes;
  std::optional<DayMonthOrder> order;  // nothing: no line needed one
  bool undecided = false;
  std::vector<std::string> read;  // "month-day" of each line read
  std::vector<std::size_t> skippedLines{};
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DayMonthOrderTest : public ::testing::TestWithParam<OrderCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
  test::ScopedTimeLocale locale_{"C"};
};

TEST_P(DayMonthOrderTest, TheFilesLinesSettleTheOrder) {
  const OrderCase& c = GetParam();
  std::string file;
  for (const std::string& dateTime : c.dateTimes) file += dateTime + "-----\xC0\xEB\xCF\xDF\r\n";
  std::vector<std::string> read;
  std::vector<std::size_t> skipped;
  HistoryLineStream stream(
      [&read](const HistoryEvent& event) {
        read.push_back(std::to_string(event.at.month) + "-" + std::to_string(event.at.day));
      },
      [&skipped](std::size_t line) { skipped.push_back(line); });
  stream.Take(file);
  stream.Finish();
  EXPECT_EQ(stream.Order(), c.order);
  EXPECT_EQ(stream.DayMonthUndecided(), c.undecided);
  EXPECT_EQ(read, c.read);
  EXPECT_EQ(skipped, c.skippedLines);
  EXPECT_EQ(ReadHistoryText(file).dayMonthUndecided, c.undecided);
}

using Order = DayMonthOrder;

INSTANTIATE_TEST_SUITE_P(
    Cases, DayMonthOrderTest,
    ::testing::Values(
        OrderCase{"YearFirstNeedsNoOrder", {"2026/6/5 10:00:00", "2026/6/6"}, std::nullopt, false, {"6-5", "6-6"}},
        OrderCase{"SameEitherWayNeedsNoOrder", {"05/05/2026 10:00:00", "06/06/2026"}, std::nullopt, false,
                  {"5-5", "6-6"}},
        OrderCase{"DayPast12First", {"05/06/2026 10:00:00", "13/06/2026 10:00:00"}, Order::DayFirst, false,
                  {"6-5", "6-13"}},
        OrderCase{"DayPast12Second", {"05/06/2026 10:00:00", "06/13/2026 10:00:00"}, Order::MonthFirst, false,
                  {"5-6", "6-13"}},
        // 1, 2 June and 1 July; read month first, 6 January, 6 February and
        // 7 January go back.
        OrderCase{"TimeOrderShowsDayFirst", {"01/06/2026", "02/06/2026", "01/07/2026"}, Order::DayFirst, false,
                  {"6-1", "6-2", "7-1"}},
        OrderCase{"TimeOrderShowsMonthFirst", {"06/01/2026", "06/02/2026", "07/01/2026"}, Order::MonthFirst,
                  false, {"6-1", "6-2", "7-1"}},
        // A line in the program's own form counts in the time order.
        OrderCase{"OwnFormLineBefore", {"2026/6/5 10:00:00", "06/05/2026 11:00:00"}, Order::MonthFirst, false,
                  {"6-5", "6-5"}},
        // A clock put back makes a line go back in both readings.
        OrderCase{"ClockPutBackShowsNothing", {"05/06/2026 10:00:00", "05/06/2026 09:00:00"}, Order::DayFirst,
                  true, {"6-5", "6-5"}},
        OrderCase{"InOrderBothWays", {"01/02/2026", "01/02/2026 10:00:00", "02/02/2026"}, Order::DayFirst, true,
                  {"2-1", "2-1", "2-2"}},
        // The first line to show an order settles it; a line that shows the
        // other is skipped, not read as another date.
        OrderCase{"FirstToShowSettles", {"13/06/2026 10:00:00", "06/14/2026 10:00:00", "05/06/2026 11:00:00"},
                  Order::DayFirst, false, {"6-13", "6-5"}, {2}},
        // Lines that wait for the order come in their turn, skipped lines
        // among them.
        OrderCase{"WaitingLinesKeepTheirTurn", {"05/06/2026 10:00:00", "x", "2026/6/5 11:00:00", "20/06/2026"},
                  Order::DayFirst, false, {"6-5", "6-5", "6-20"}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayMonthOrder, AFileThatNeverSettlesItHoldsABoundedNumberOfLines) {
  test::ScopedTimeZone zone(test::kChinaTime);
  test::ScopedTimeLocale locale("C");
  std::size_t handedOn = 0;
  HistoryLineStream stream([&handedOn](const HistoryEvent&) { ++handedOn; }, [](std::size_t) {});
  const std::string line = "05/06/2026 10:00:00-----\xC0\xEB\xCF\xDF\r\n";
  for (std::size_t i = 0; i < HistoryLineStream::kMostWaitingLines; ++i) stream.Take(line);
  // Read day first, as the C locale has no order of its own.
  EXPECT_EQ(handedOn, HistoryLineStream::kMostWaitingLines);
  EXPECT_TRUE(stream.DayMonthUndecided());
  stream.Take("06/13/2026 10:00:00-----\xC0\xEB\xCF\xDF\r\n");
  stream.Finish();
  EXPECT_EQ(handedOn, HistoryLineStream::kMostWaitingLines);
  EXPECT_EQ(stream.Order(), DayMonthOrder::DayFirst);
}

TEST(HistoryFileRead, MissingFileIsAFileError) {
  test::TempWorkingDir dir;
  EXPECT_THROW(ReadHistoryLog("10001.txt"), FileError);
}

}  // namespace
}  // namespace umbra
