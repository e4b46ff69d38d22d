#include "history/day_segments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/local_epoch.h"
#include "history/history_stats.h"
#include "history/number_presence.h"
#include "tests/support/scoped_time_zone.h"

namespace umbra {

// For readable failures.
void PrintTo(const DaySegment& segment, std::ostream* out) {
  const char* names[] = {"online", "offline", "not watched"};
  *out << names[static_cast<int>(segment.presence)] << " [" << segment.start << ", " << segment.end << ")";
}

namespace {

long long At(int year, int month, int day, int hour = 0, int minute = 0) {
  return LocalToEpochSeconds(LocalDateTime{year, month, day, hour, minute, 0});
}

constexpr Presence kOn = Presence::Online;
constexpr Presence kOff = Presence::Offline;
constexpr Presence kUnwatched = Presence::NotWatched;

// A local moment in December 2026; the cases are made before the test sets
// its time zone, so they hold the clock's reading, not the epoch's.
struct Dec {
  int day;
  int hour = 0;
  int minute = 0;
  long long Epoch() const { return At(2026, 12, day, hour, minute); }
};

struct Stretch {
  Dec start;
  Dec end;
  Presence presence;
};

// Wednesday 2026-12-09, cut as the timeline cuts it. Without a watch record
// the lines alone tell when the number was watched (watched_time.h); with
// one, the record's spans do from the moment it was begun.
struct DayCase {
  const char* name;
  std::string history;  // UTF-8 here
  Dec now;
  std::vector<Stretch> expected;
  std::optional<Dec> recordSince;  // nothing: no record
  std::vector<std::pair<Dec, Dec>> recorded;
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name; }

class DaySegmentsTest : public ::testing::TestWithParam<DayCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};
};

TEST_P(DaySegmentsTest, CutsTheDayIntoOnlineOfflineAndNotWatched) {
  const DayCase& c = GetParam();
  const std::vector<HistoryEvent> events = ReadHistoryText(Utf8ToGbk(c.history)).events;
  WatchedSpans recorded;
  if (c.recordSince) recorded.recordSince = c.recordSince->Epoch();
  for (const auto& [from, to] : c.recorded) recorded.spans.push_back({from.Epoch(), to.Epoch()});
  std::vector<DaySegment> expected;
  for (const Stretch& stretch : c.expected) {
    expected.push_back({stretch.start.Epoch(), stretch.end.Epoch(), stretch.presence});
  }
  EXPECT_EQ(DaySegments(PresenceOf(events, recorded).watched, At(2026, 12, 9), At(2026, 12, 10), c.now.Epoch()),
            expected);
}

constexpr Dec kLater{20};

INSTANTIATE_TEST_SUITE_P(
    Days, DaySegmentsTest,
    ::testing::Values(
        DayCase{"NoHistoryAtAll", "", kLater, {{{9}, {10}, kUnwatched}}, std::nullopt, {}},
        // The watch began at 08:00 and found the number offline: the morning
        // before it is no time offline; nor is the evening after its last
        // line, which nothing says was watched.
        DayCase{"WatchBeganInTheMorning",
                "2026/12/9 8:00:00-----离线\r\n2026/12/9 9:15:00-----上线了!!!\r\n"
                "2026/12/9 11:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 8}, kUnwatched},
                 {{9, 8}, {9, 9, 15}, kOff},
                 {{9, 9, 15}, {9, 11}, kOn},
                 {{9, 11}, {10}, kUnwatched}}, std::nullopt, {}},
        DayCase{"WatchBeganOnline",
                "2026/12/9 8:00:00-----在线!\r\n2026/12/9 12:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 8}, kUnwatched}, {{9, 8}, {9, 12}, kOn}, {{9, 12}, {10}, kUnwatched}}, std::nullopt, {}},
        DayCase{"HistoryBeginsOnALaterDay", "2026/12/12 8:00:00-----离线\r\n", kLater, {{{9}, {10}, kUnwatched}},
                std::nullopt, {}},
        // A line days ago and nothing since: the program may have been
        // closed all along.
        DayCase{"OneLineDaysAgoWatchesNothingSince", "2026/12/1 8:00:00-----离线\r\n", kLater,
                {{{9}, {10}, kUnwatched}}, std::nullopt, {}},
        // Sessions that run over midnight are cut at it, both ways.
        DayCase{"OnlineOverBothMidnights",
                "2026/12/8 22:00:00-----上线了!!!\r\n2026/12/9 1:00:00-----隐身中!\r\n"
                "2026/12/9 23:30:00-----上线了!!!\r\n2026/12/10 2:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 1}, kOn}, {{9, 1}, {9, 23, 30}, kOff}, {{9, 23, 30}, {10}, kOn}}, std::nullopt, {}},
        // A watch started again writes 在线!: nothing says the time before it
        // was watched.
        DayCase{"ARestartLeavesTheTimeBeforeItUnwatched",
                "2026/12/9 8:00:00-----上线了!!!\r\n2026/12/9 10:00:00-----在线!\r\n"
                "2026/12/9 12:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 10}, kUnwatched}, {{9, 10}, {9, 12}, kOn}, {{9, 12}, {10}, kUnwatched}}, std::nullopt, {}},
        DayCase{"NowBeforeTheFirstLine", "2026/12/9 18:00:00-----离线\r\n", {9, 12}, {{{9}, {9, 12}, kUnwatched}},
                std::nullopt, {}},
        // The clock was put back: those lines count at the moment of the
        // line before them.
        DayCase{"LinesAfterTheClockWentBackCountAtTheLineBefore",
                "2026/12/9 6:00:00-----离线\r\n2026/12/9 10:00:00-----隐身中!\r\n"
                "2026/12/9 7:00:00-----上线了!!!\r\n2026/12/9 11:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 6}, kUnwatched}, {{9, 6}, {9, 10}, kOff}, {{9, 10}, {9, 11}, kOn},
                 {{9, 11}, {10}, kUnwatched}}, std::nullopt, {}},
        // With a record, it alone says when: the state a line gave holds
        // while a scan covered the number, until the last scan.
        DayCase{"RecordedWatchCarriesTheStateUntilItsLastScan",
                "2026/12/9 8:00:00-----在线!\r\n2026/12/9 9:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 8}, kUnwatched},
                 {{9, 8}, {9, 9}, kOn},
                 {{9, 9}, {9, 17}, kOff},
                 {{9, 17}, {10}, kUnwatched}},
                Dec{1},
                {{{9, 8}, {9, 17}}}},
        // A break in the record (the program closed, a failed scan) is no
        // time offline; the state of the last line goes on once watched
        // again.
        DayCase{"RecordedBreakIsNotWatched",
                "2026/12/9 8:00:00-----在线!\r\n",
                kLater,
                {{{9}, {9, 8}, kUnwatched}, {{9, 8}, {9, 10}, kOn}, {{9, 10}, {9, 14}, kUnwatched},
                 {{9, 14}, {9, 15}, kOn}, {{9, 15}, {10}, kUnwatched}},
                Dec{1},
                {{{9, 8}, {9, 10}}, {{9, 14}, {9, 15}}}},
        // Before the record was begun the lines tell; after it, the record.
        DayCase{"LinesTellBeforeTheRecordWasBegun",
                "2026/12/9 6:00:00-----离线\r\n2026/12/9 9:00:00-----上线了!!!\r\n"
                "2026/12/9 18:00:00-----隐身中!\r\n",
                kLater,
                {{{9}, {9, 6}, kUnwatched}, {{9, 6}, {9, 9}, kOff}, {{9, 9}, {9, 12}, kOn},
                 {{9, 12}, {9, 16}, kUnwatched}, {{9, 16}, {9, 18}, kOn}, {{9, 18}, {9, 19}, kOff},
                 {{9, 19}, {10}, kUnwatched}},
                Dec{9, 12},
                {{{9, 16}, {9, 19}}}}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST(DaySegmentsTimeline, EachRowIsCutTheSameWayUpToNow) {
  test::ScopedTimeZone zone(test::kChinaTime);
  const std::vector<HistoryEvent> events =
      ReadHistoryText(Utf8ToGbk("2026/12/10 20:00:00-----在线!\r\n2026/12/11 1:00:00-----隐身中!\r\n")).events;
  const long long now = At(2026, 12, 11, 7);
  WatchedSpans recorded{At(2026, 12, 10, 19), {{At(2026, 12, 10, 20), At(2026, 12, 11, 6)}}};
  const std::vector<TimelineDay> days = Timeline(PresenceOf(events, recorded), now, 3);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].segments, (std::vector<DaySegment>{{At(2026, 12, 9), At(2026, 12, 10), kUnwatched}}));
  EXPECT_EQ(days[1].segments, (std::vector<DaySegment>{{At(2026, 12, 10), At(2026, 12, 10, 20), kUnwatched},
                                                       {At(2026, 12, 10, 20), At(2026, 12, 11), kOn}}));
  EXPECT_EQ(days[2].segments, (std::vector<DaySegment>{{At(2026, 12, 11), At(2026, 12, 11, 1), kOn},
                                                       {At(2026, 12, 11, 1), At(2026, 12, 11, 6), kOff},
                                                       {At(2026, 12, 11, 6), now, kUnwatched}}));
}

}  // namespace
}  // namespace umbra
