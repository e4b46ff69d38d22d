#include "history/history_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/gbk.h"
#include "tests/support/scoped_time_zone.h"
#include "history/iso_date_time.h"
#include "history/number_presence.h"
#include "base/local_epoch.h"

namespace umbra {
namespace {

class HistoryCsvTest : public ::testing::Test {
 protected:
  // 2026-12-11 at that time, as the zone below reads it.
  static long long IsoSeconds(int hour, int minute, int second) {
    return LocalToEpochSeconds(LocalDateTime{2026, 12, 11, hour, minute, second});
  }

  test::ScopedTimeZone zone_{test::kChinaTime};
  HistoryLog log_ = ReadHistoryText(Utf8ToGbk(
      "2026/12/11 3:41:30-----在线!\r\n2026/12/11 4:00:00-----隐身中!\r\n"
      "2026年12月11日 05时00分00秒-----上线了!!!\r\n"));
};

// The sessions as the lines alone tell them (no watch record): the last one
// was seen online at its line, and nothing says it was watched after.
std::vector<OnlineSession> Sessions(const HistoryLog& log) { return PresenceOf(log.events, {}).sessions; }

TEST_F(HistoryCsvTest, SessionsHaveStartEndSecondsAndWhatEndedThem) {
  EXPECT_EQ(SessionsCsvHeader() + SessionsCsvRows("10001", Sessions(log_)),
            "number,start,end,seconds,ended_by\r\n"
            "10001,2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,change\r\n"
            "10001,2026-12-11T05:00:00+08:00,2026-12-11T05:00:00+08:00,0,unwatched\r\n");
  // Watched an hour more by the record, the last session ends there.
  const WatchedSpans recorded{0, {{IsoSeconds(3, 41, 30), IsoSeconds(6, 0, 0)}}};
  const std::string rows = SessionsCsvRows("10001", PresenceOf(log_.events, recorded).sessions);
  EXPECT_EQ(rows.substr(rows.find("\r\n") + 2),
            "10001,2026-12-11T05:00:00+08:00,2026-12-11T06:00:00+08:00,3600,unwatched\r\n");
}

TEST_F(HistoryCsvTest, EventsHaveTheirTimeAndTextInUtf8) {
  EXPECT_EQ(EventsCsvHeader() + EventsCsvRows("10001", log_.events),
            "number,time,event\r\n"
            "10001,2026-12-11T03:41:30+08:00,在线!\r\n"
            "10001,2026-12-11T04:00:00+08:00,隐身中!\r\n"
            "10001,2026-12-11T05:00:00+08:00,上线了!!!\r\n");
}

TEST_F(HistoryCsvTest, NumberThatNeedsQuotingIsQuotedInEveryRow) {
  const std::string rows = EventsCsvRows("1,\"2\"", log_.events);
  EXPECT_EQ(rows.substr(0, rows.find("\r\n")), "\"1,\"\"2\"\"\",2026-12-11T03:41:30+08:00,在线!");
}

TEST_F(HistoryCsvTest, NamedRowsCarryTheNameAfterTheNumberEvenWhenEmpty) {
  EXPECT_EQ(SessionsCsvHeader(CsvColumns::NumberAndName) +
                SessionsCsvRows("10001", "张,三", Sessions(log_)),
            "number,name,start,end,seconds,ended_by\r\n"
            "10001,\"张,三\",2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,change\r\n"
            "10001,\"张,三\",2026-12-11T05:00:00+08:00,2026-12-11T05:00:00+08:00,0,unwatched\r\n");
  const std::string events = EventsCsvHeader(CsvColumns::NumberAndName) + EventsCsvRows("10001", "", log_.events);
  EXPECT_EQ(events.substr(0, events.find("\r\n", events.find("\r\n") + 2)),
            "number,name,time,event\r\n10001,,2026-12-11T03:41:30+08:00,在线!");
}

// The window's export speaks Chinese in its header as everywhere else; the
// columns stay where the English header has them, so one script reads both.
TEST(HistoryCsvHeader, ChineseHeadersNameTheSameColumns) {
  struct Case {
    std::string english, chinese;
  };
  const Case cases[] = {
      {SessionsCsvHeader(CsvColumns::Number), SessionsCsvHeader(CsvColumns::Number, CsvHeading::Chinese)},
      {SessionsCsvHeader(CsvColumns::NumberAndName), SessionsCsvHeader(CsvColumns::NumberAndName, CsvHeading::Chinese)},
      {EventsCsvHeader(CsvColumns::Number), EventsCsvHeader(CsvColumns::Number, CsvHeading::Chinese)},
      {EventsCsvHeader(CsvColumns::NumberAndName), EventsCsvHeader(CsvColumns::NumberAndName, CsvHeading::Chinese)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(std::count(c.chinese.begin(), c.chinese.end(), ','), std::count(c.english.begin(), c.english.end(), ','));
    EXPECT_TRUE(c.chinese.ends_with("\r\n"));
  }
  EXPECT_EQ(SessionsCsvHeader(CsvColumns::NumberAndName, CsvHeading::Chinese), "号码,备注,开始,结束,秒数,结束原因\r\n");
  EXPECT_EQ(EventsCsvHeader(CsvColumns::Number, CsvHeading::Chinese), "号码,时间,事件\r\n");
}

// A file name copied from Windows holds its number in GBK; the CSV stays
// valid UTF-8, one U+FFFD for each ill-formed piece, and a field is still
// quoted or guarded after its bytes are replaced.
TEST_F(HistoryCsvTest, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  const std::string rows = EventsCsvRows("\xC4\xE3\xBA\xC3", "\xD5\xC5,", log_.events);
  EXPECT_EQ(rows.substr(0, rows.find("\r\n")),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD,\"\xEF\xBF\xBD\xEF\xBF\xBD,\",2026-12-11T03:41:30+08:00,在线!");
  EXPECT_EQ(CsvField("=\xFF"), "'=\xEF\xBF\xBD");
  const std::string sessions = SessionsCsvRows("1\xE4\xBD", Sessions(log_));
  EXPECT_EQ(sessions.substr(0, sessions.find(',')), "1\xEF\xBF\xBD");
}

struct FieldCase {
  std::string in;
  std::string out;
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesOnlyWhatNeedsItAndNeverStartsAFormula) {
  EXPECT_EQ(CsvField(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvFieldTest,
                         ::testing::Values(FieldCase{"10001", "10001"}, FieldCase{"", ""},
                                           FieldCase{" 10001", " 10001"}, FieldCase{"你好", "你好"},
                                           FieldCase{"a,b", "\"a,b\""}, FieldCase{"a\"b", "\"a\"\"b\""},
                                           FieldCase{"a\r\nb", "\"a\r\nb\""}, FieldCase{"a\nb", "\"a\nb\""},
                                           // What a spreadsheet would run as a formula.
                                           FieldCase{"=1+1", "'=1+1"}, FieldCase{"+1", "'+1"},
                                           FieldCase{"-1", "'-1"}, FieldCase{"@SUM(A1)", "'@SUM(A1)"},
                                           FieldCase{"\t=1", "'\t=1"}, FieldCase{"\r=1", "\"'\r=1\""},
                                           FieldCase{"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
                                           FieldCase{"a=b", "a=b"}));

struct IsoCase {
  LocalDateTime at;
  std::string text;
};

class IsoDateTimeTest : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoDateTimeTest, HasTheOffsetItWasTakenWith) {
  EXPECT_EQ(IsoDateTime(GetParam().at), GetParam().text);
  // Appended, it leaves what came before as it was.
  std::string row = "10001,";
  AppendIsoDateTime(row, GetParam().at);
  EXPECT_EQ(row, "10001," + GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsoDateTimeTest,
    ::testing::Values(IsoCase{{2026, 12, 11, 3, 41, 30, 8 * 3600}, "2026-12-11T03:41:30+08:00"},
                      IsoCase{{2027, 1, 2, 0, 0, 0, 0}, "2027-01-02T00:00:00+00:00"},
                      IsoCase{{2026, 7, 1, 23, 59, 59, -(3 * 3600 + 30 * 60)}, "2026-07-01T23:59:59-03:30"},
                      IsoCase{{2026, 7, 1, 12, 0, 0, 5 * 3600 + 45 * 60}, "2026-07-01T12:00:00+05:45"},
                      // A year of five digits, which no line names, is still written whole.
                      IsoCase{{12026, 7, 1, 12, 0, 0, 0}, "12026-07-01T12:00:00+00:00"}));

}  // namespace
}  // namespace umbra
