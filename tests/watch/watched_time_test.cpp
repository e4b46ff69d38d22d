// Only what was seen is counted: the watch records when it watched which
// numbers, and the history's figures count a number online or offline only
// for that time.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "base/local_epoch.h"
#include "history/history_folder.h"
#include "history/history_stats.h"
#include "history/number_presence.h"
#include "history/watch_record.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/watch/watch_fakes.h"
#include "watch/watch_cycle.h"
#include "watch/watch_recorder.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace umbra {
namespace {

using test::ScriptedHttpServer;

long long At(int day, int hour, int minute = 0) {
  return LocalToEpochSeconds(LocalDateTime{2026, 12, day, hour, minute, 0});
}

// A watcher as the console runs one: its own clock, the numbers it was
// given, a scan every 30 seconds.
class Watcher {
 public:
  Watcher(const std::string& endpoint, std::string numbers, long long startAt)
      : http_(std::chrono::seconds(5)),
        cycle_(std::make_unique<WatchCycle>(clock_, http_, endpoint, test::KeepingInWorkingFolder())) {
    fields_.numbers = std::move(numbers);
    fields_.refresh = "30";
    clock_.now = LocalAtEpochSeconds(startAt);
    Expect(cycle_->Start(fields_.Inputs()));
  }
  // Scans every 30 seconds until `until`.
  void WatchUntil(long long until) {
    while (LocalToEpochSeconds(clock_.now) + 30 <= until) {
      clock_.now = LocalAtEpochSeconds(LocalToEpochSeconds(clock_.now) + 30);
      Expect(cycle_->Tick(fields_.Inputs()));
    }
  }
  void SetNumbers(std::string numbers) { fields_.numbers = std::move(numbers); }
  // The program is closed.
  void Close() { cycle_.reset(); }

 private:
  static void Expect(const WatchReport& report) {
    EXPECT_TRUE(report.lists.has_value());
    EXPECT_FALSE(report.Failed());
  }

  test::FakeClock clock_;
  net::HttpClient http_;
  std::unique_ptr<WatchCycle> cycle_;
  WatchFields fields_;
};

class WatchedTimeTest : public ::testing::Test {
 protected:
  // The number's history as the history view reads the folder.
  NumberPresence PresenceOfNumber(const std::string& number) {
    HistoryFolder folder(".");
    for (const auto& history : folder.Read()) {
      if (history->number != number) continue;
      const std::shared_ptr<const WatchRecord> record = folder.Record();
      EXPECT_NE(record, nullptr);
      return PresenceOf(history->log.events, record ? record->For(number) : WatchedSpans{});
    }
    ADD_FAILURE() << number << " has no history";
    return {};
  }
  WatchedSpans Recorded(const std::string& number) const {
    const std::optional<WatchRecord> record = WatchRecord::Read(".");
    if (!record) {
      ADD_FAILURE() << "no watch record";
      return {};
    }
    return record->For(number);
  }

  test::ScopedTimeZone zone_{test::kChinaTime};
  test::TempWorkingDir dir_;
  ScriptedHttpServer server_;
};

// Seen online for an hour on Monday, then the program was closed for three
// days: those days count nothing, on every chart and figure.
TEST_F(WatchedTimeTest, ThreeDaysClosedCountNothing) {
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  Watcher watcher(server_.BaseUrl(), "111,222", At(7, 10));
  watcher.WatchUntil(At(7, 11));
  watcher.Close();

  const long long now = At(10, 11);
  const NumberPresence online = PresenceOfNumber("111");
  const HistorySummary summary = Summarize(online, now);
  EXPECT_EQ(summary.state, KnownState::Online);
  EXPECT_EQ(summary.lastSeenOnline, At(7, 11));
  EXPECT_EQ(summary.onlineSecondsLastWeek, 3600);

  const std::vector<TimelineDay> days = Timeline(online, now, 4);
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(days[0].segments, (std::vector<DaySegment>{{At(7, 0), At(7, 10), Presence::NotWatched},
                                                       {At(7, 10), At(7, 11), Presence::Online},
                                                       {At(7, 11), At(8, 0), Presence::NotWatched}}));
  for (std::size_t day = 1; day < 4; ++day) {
    EXPECT_EQ(days[day].segments, (std::vector<DaySegment>{{days[day].start, days[day].pastEnd, Presence::NotWatched}}))
        << day;
    EXPECT_TRUE(days[day].online.empty()) << day;
  }

  // The heatmap: Monday 10:00 was watched, online all of it; no other hour
  // was watched at all, so none is a share of anything.
  const WeekHourGrid grid = WeekHourOnline(online, now - 7 * kSecondsPerDay, now);
  EXPECT_DOUBLE_EQ(*grid.Share(0, 10), 1.0);
  long long observed = 0;
  for (const auto& weekday : grid.observed) {
    for (const long long seconds : weekday) observed += seconds;
  }
  EXPECT_EQ(observed, 3600);

  // The number seen offline was offline for that hour and no longer.
  const NumberPresence offline = PresenceOfNumber("222");
  EXPECT_EQ(offline.watched, (std::vector<DaySegment>{{At(7, 10), At(7, 11), Presence::Offline}}));
  EXPECT_EQ(Summarize(offline, now).onlineSecondsLastWeek, 0);
}

// A number counts only while a watch listed it: taken off the list, it is
// watched no more; added, it counts from then.
TEST_F(WatchedTimeTest, EachNumberCountsOnlyWhileItWasWatched) {
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  Watcher watcher(server_.BaseUrl(), "111,222", At(7, 10));
  watcher.WatchUntil(At(7, 10, 30));
  watcher.SetNumbers("111");
  watcher.WatchUntil(At(7, 11));
  watcher.SetNumbers("111,333");
  watcher.WatchUntil(At(7, 12));
  watcher.Close();

  EXPECT_EQ(Recorded("111").spans, (std::vector<TimeSpan>{{At(7, 10), At(7, 12)}}));
  EXPECT_EQ(Recorded("222").spans, (std::vector<TimeSpan>{{At(7, 10), At(7, 10, 30)}}));
  // From the scan before the one that first listed it: its state is known
  // only from its first line, at that scan.
  EXPECT_EQ(Recorded("333").spans, (std::vector<TimeSpan>{{At(7, 11), At(7, 12)}}));

  EXPECT_EQ(PresenceOfNumber("222").watched,
            (std::vector<DaySegment>{{At(7, 10), At(7, 10, 30), Presence::Offline}}));
  EXPECT_EQ(PresenceOfNumber("333").watched,
            (std::vector<DaySegment>{{At(7, 11, 0) + 30, At(7, 12), Presence::Offline}}));
}

// Two watchers (the window and a console, say) share a folder: each records
// the numbers it watched, and the record holds both.
TEST_F(WatchedTimeTest, TwoWatchersInOneFolderEachRecordTheirOwn) {
  ScriptedHttpServer other;
  server_.ReplyOkToEveryRequest("a=1;");
  other.ReplyOkToEveryRequest("a=0;");
  Watcher first(server_.BaseUrl(), "111", At(7, 10));
  first.WatchUntil(At(7, 10, 30));
  Watcher second(other.BaseUrl(), "222", At(7, 10, 30));
  // In turns, as their timers fall due.
  for (long long t = At(7, 10, 30); t < At(7, 11); t += 60) {
    first.WatchUntil(t + 60);
    second.WatchUntil(t + 60);
  }
  first.Close();
  second.WatchUntil(At(7, 12));
  second.Close();

  EXPECT_EQ(Recorded("111").spans, (std::vector<TimeSpan>{{At(7, 10), At(7, 11)}}));
  EXPECT_EQ(Recorded("222").spans, (std::vector<TimeSpan>{{At(7, 10, 30), At(7, 12)}}));
  EXPECT_EQ(PresenceOfNumber("222").watched,
            (std::vector<DaySegment>{{At(7, 10, 30), At(7, 12), Presence::Offline}}));
}

// A year of watching 10,000 numbers every 30 seconds, with a failed scan
// every six hours, the program closed every night and the list changed
// every week, leaves a record of some hundred kilobytes: the sets once, a
// line per span, and what grew since it was last made small, never more
// than it held then (or 64 KiB).
TEST_F(WatchedTimeTest, AYearOfRecordStaysSmall) {
#ifdef _WIN32
  GTEST_SKIP() << "a year of checkpoints is some 260,000 appends, minutes under Wine; the record's form is the "
                  "same everywhere";
#endif
  HistoryWriter writer(test::KeepingInWorkingFolder());
  WatchRecorder recorder(writer);
  StatusTable table;
  std::string numbers;
  for (int i = 0; i < 10000; ++i) numbers += (i > 0 ? "," : "") + std::to_string(100000 + i);
  table.TakeNumbers(numbers);
  std::uint64_t tableChange = 1;
  std::size_t spans = 0;
  std::size_t sets = 1;
  bool watching = false;
  const long long start = At(1, 0);
  for (long long t = start; t < start + 365 * kSecondsPerDay; t += 30) {
    const long long ofDay = (t - start) % kSecondsPerDay;
    const bool closed = ofDay >= 2 * 3600 && ofDay < 6 * 3600;
    const bool fails = ofDay % (6 * 3600) == 3 * 3600 + 1800;
    if (closed || fails) {
      if (watching) recorder.Ended();
      watching = false;
      continue;
    }
    if ((t - start) % (7 * kSecondsPerDay) == 12 * 3600) {
      // One number replaced by another.
      const std::size_t week = static_cast<std::size_t>((t - start) / (7 * kSecondsPerDay));
      numbers.replace((week + 1) * 7, 6, std::to_string(200000 + week));
      table.TakeNumbers(numbers);
      ++tableChange;
      ++sets;
      if (watching) ++spans;  // the set's change ends one span and begins another
    }
    if (!watching) ++spans;
    watching = true;
    recorder.Scanned(table, table.size(), tableChange, t, t + 1);
  }
  recorder.Ended();

  const std::string bytes = test::ReadFileBytes(kWatchRecordFileName);
  const WatchRecord record = WatchRecord::Parse(bytes);
  const std::string small = record.Compacted();
  // Made small, it holds the header, the first set whole, each later one as
  // its change, and one line per span.
  constexpr std::size_t kSpanLine = sizeof "span 0123456789abcdef 1796000000 1796000000\n" - 1;
  const std::size_t firstSet = WatchedSetLine(MakeWatchedSet({})).size() + 10000 * 7;
  EXPECT_LE(small.size(), 64 + firstSet + (sets - 1) * 64 + spans * kSpanLine);
  EXPECT_LE(bytes.size(), 2 * small.size() + WatchRecordFile::kCompactAfterAtLeast);
  RecordProperty("record_bytes", std::to_string(bytes.size()));
  RecordProperty("spans", std::to_string(spans));
  // What it says is still every span: the first number, never replaced,
  // was watched through every day but in the nights and failed scans.
  EXPECT_EQ(record.For("100000").spans.size(), spans - (sets - 1));
}

#ifndef _WIN32
// A watcher killed with no chance to write anything more loses at most the
// last few minutes of its record.
TEST_F(WatchedTimeTest, AKilledWatcherLosesOnlyTheLastFewMinutes) {
  server_.ReplyOkToEveryRequest("a=1;");
  const long long killedAt = At(7, 10, 11);
  const test::ChildEnd end = test::RunChildToItsEnd([&] {
    Watcher watcher(server_.BaseUrl(), "111", At(7, 10));
    watcher.WatchUntil(killedAt);
    std::raise(SIGKILL);
    return 0;
  });
  ASSERT_FALSE(end.exited);
  const std::vector<TimeSpan> spans = Recorded("111").spans;
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].start, At(7, 10));
  EXPECT_LE(spans[0].end, killedAt);
  EXPECT_GE(spans[0].end, killedAt - WatchRecorder::kCheckpointSeconds);
  const NumberPresence presence = PresenceOfNumber("111");
  EXPECT_EQ(presence.watched, (std::vector<DaySegment>{{At(7, 10), spans[0].end, Presence::Online}}));
}
#endif

}  // namespace
}  // namespace umbra
