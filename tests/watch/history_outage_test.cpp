// A working folder that cannot be written for a while, as a user meets it:
// thousands of numbers keep changing, every line they report must reach its
// file once the folder can be written again, in order and once, and the
// event log must not drown in a failure line per number.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/local_epoch.h"
#include "history/date_time_text.h"
#include "history/watch_record.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/watch/watch_fakes.h"
#include "watch/history_failure_lines.h"
#include "watch/watch_cycle.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace umbra {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHttpServer;

std::string G(const char* utf8) { return Utf8ToGbk(utf8); }

class HistoryOutageTest : public ::testing::Test {
 protected:
  // `count` numbers from 100001 on, all answered with one state code.
  void Watch(int count) {
    numbers_.clear();
    fields_.numbers.clear();
    for (int i = 0; i < count; ++i) {
      numbers_.push_back(std::to_string(100001 + i));
      fields_.numbers += (i > 0 ? "," : "") + numbers_.back();
    }
    fields_.refresh = "2";
  }
  std::string Body(char code) const {
    std::string body;
    for (std::size_t i = 0; i < numbers_.size(); ++i) body += std::string("x=") + code + ";";
    return body;
  }
  void AnswerAll(char code) { server_.ReplyOkToEveryRequest(Body(code)); }
  // The folder's files as a folder made read-only leaves them: none can be
  // written, whoever runs the test.
  void SetFilesWritable(bool writable) {
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      if (!entry.is_regular_file()) continue;
      fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      writable ? fs::perm_options::add : fs::perm_options::remove);
    }
  }
  // The next scan comes two seconds later.
  void Later() { clock_.now = LocalAtEpochSeconds(LocalToEpochSeconds(clock_.now) + 2); }
  std::string HistoryLine(const char* eventUtf8) const { return HistoryLineText(clock_.now, G(eventUtf8)) + "\r\n"; }

  HistoryWriter::Keeping Keeping(std::size_t memoryLimit = HistoryWriter::kKeptBytesLimit) const {
    HistoryWriter::Keeping keeping = test::KeepingInWorkingFolder();
    keeping.memoryLimit = memoryLimit;
    return keeping;
  }
  std::vector<fs::path> SpillFiles() const {
    std::vector<fs::path> files;
    if (!fs::exists(dir_.Path() / "unwritten")) return files;
    for (const auto& entry : fs::directory_iterator(dir_.Path() / "unwritten")) files.push_back(entry.path());
    return files;
  }
  static std::vector<const EventLine*> FailureLines(const WatchReport& report) {
    std::vector<const EventLine*> failures;
    for (const EventLine& line : report.events) {
      if (line.kind() == EventLine::Kind::Failure) failures.push_back(&line);
    }
    return failures;
  }

  test::TempWorkingDir dir_;
  ScriptedHttpServer server_;
  test::FakeClock clock_;
  net::HttpClient http_{std::chrono::seconds(5)};
  std::vector<std::string> numbers_;
  WatchFields fields_;
  // What each number's history file must hold, in order.
  std::vector<std::string> expected_;
};

// Two thousand numbers flip at every scan of a 30-second read-only spell:
// 30,000 lines, held in a quarter of a megabyte of memory and the rest set
// aside on disk. Every one reaches its file afterwards, in order, once; each
// scan of the spell says so in one failure line.
TEST_F(HistoryOutageTest, AReadOnlySpellLosesNoLineAndTellsItOncePerScan) {
#ifdef _WIN32
  // Wine's file calls are some hundred times slower: the same spell, with a
  // fortieth of the numbers and of the memory, still far past what memory
  // holds.
  constexpr int kNumbers = 50;
#else
  constexpr int kNumbers = 2000;
#endif
  Watch(kNumbers);
  WatchCycle cycle(clock_, http_, server_.BaseUrl(), Keeping(kNumbers * 128));
  AnswerAll('1');
  WatchReport report = cycle.Start(fields_.Inputs());
  ASSERT_FALSE(report.Failed());
  expected_.assign(numbers_.size(), HistoryLine("在线!"));

  SetFilesWritable(false);
  const std::string firstFile = (dir_.Path() / "100001.txt").string();
  bool online = true;
  for (int scan = 1; scan <= 15; ++scan) {
    Later();
    online = !online;
    AnswerAll(online ? '1' : '0');
    report = cycle.Tick(fields_.Inputs());
    ASSERT_TRUE(report.lists) << scan;
    const std::vector<const EventLine*> failures = FailureLines(report);
    ASSERT_EQ(failures.size(), 1u) << scan;
    EXPECT_EQ(failures[0]->failure(), EventLine::FailureKind::HistoryWrite);
    const std::string message(failures[0]->Message());
    EXPECT_EQ(message.rfind("Cannot create file \"" + firstFile + "\". ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(HistoryFailureLines::MoreFiles(kNumbers - 1))) << message;
    EXPECT_EQ(report.events.size(), numbers_.size() + 1);
    EXPECT_EQ(report.keptHistoryLines, numbers_.size() * static_cast<std::size_t>(scan));
    for (std::string& lines : expected_) lines += HistoryLine(online ? "上线了!!!" : "隐身中!");
  }
  EXPECT_EQ(SpillFiles().size(), 1u);

  SetFilesWritable(true);
  Later();
  report = cycle.Tick(fields_.Inputs());
  EXPECT_FALSE(report.Failed());
  EXPECT_EQ(report.keptHistoryLines, 0u);
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    ASSERT_EQ(test::ReadFileBytes(numbers_[i] + ".txt"), expected_[i]) << numbers_[i];
  }
  // Everything set aside is written: nothing is left in the spill folder.
  EXPECT_TRUE(SpillFiles().empty());
  // The watch record's lines waited too, and the spell was watched time.
  const std::optional<WatchRecord> record = WatchRecord::Read(".");
  ASSERT_TRUE(record);
  const WatchedSpans watched = record->For("100001");
  ASSERT_EQ(watched.spans.size(), 1u);
}

// The count the failure line ends with, as a reader of the log reads it.
TEST(HistoryFailureLinesText, CountsTheOtherFilesInWords) {
  EXPECT_EQ(HistoryFailureLines::MoreFiles(0), "");
  EXPECT_EQ(HistoryFailureLines::MoreFiles(1), " (and 1 more history file)");
  EXPECT_EQ(HistoryFailureLines::MoreFiles(999), " (and 999 more history files)");
  EXPECT_EQ(HistoryFailureLines::MoreFiles(1999), " (and 1,999 more history files)");
  EXPECT_EQ(HistoryFailureLines::MoreFiles(1234567), " (and 1,234,567 more history files)");
}

// The program ends during the spell: what it set aside is written first by
// the next run, before that run's own lines, in order and once.
TEST_F(HistoryOutageTest, LinesSetAsideOutliveTheProgram) {
  Watch(20);
  {
    WatchCycle cycle(clock_, http_, server_.BaseUrl(), Keeping());
    AnswerAll('1');
    cycle.Start(fields_.Inputs());
    expected_.assign(numbers_.size(), HistoryLine("在线!"));
    SetFilesWritable(false);
    bool online = true;
    for (int scan = 0; scan < 3; ++scan) {
      Later();
      online = !online;
      AnswerAll(online ? '1' : '0');
      cycle.Tick(fields_.Inputs());
      for (std::string& lines : expected_) lines += HistoryLine(online ? "上线了!!!" : "隐身中!");
    }
  }
  ASSERT_EQ(SpillFiles().size(), 1u);

  SetFilesWritable(true);
  Later();
  WatchCycle again(clock_, http_, server_.BaseUrl(), Keeping());
  const WatchReport report = again.Start(fields_.Inputs());
  EXPECT_FALSE(report.Failed());
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    // A new run's first scan words its lines as a first scan.
    EXPECT_EQ(test::ReadFileBytes(numbers_[i] + ".txt"), expected_[i] + HistoryLine("离线")) << numbers_[i];
  }
  EXPECT_TRUE(SpillFiles().empty());
}

#ifndef _WIN32
// Killed during the spell, the program leaves its spill behind; the next
// run takes it over.
TEST_F(HistoryOutageTest, LinesSetAsideOutliveAKilledProgram) {
  Watch(20);
  // The child asks the server this test runs: its replies are set here.
  server_.SetScript({test::ScriptedReply::Ok(Body('1')), test::ScriptedReply::Ok(Body('0')),
                     test::ScriptedReply::Ok(Body('1')), test::ScriptedReply::Ok(Body('0'))});
  expected_.assign(numbers_.size(), HistoryLine("在线!"));
  bool online = true;
  for (int scan = 0; scan < 3; ++scan) {
    online = !online;
    for (std::string& lines : expected_) {
      lines += HistoryLineText(LocalAtEpochSeconds(LocalToEpochSeconds(clock_.now) + 2 * (scan + 1)),
                               G(online ? "上线了!!!" : "隐身中!")) +
               "\r\n";
    }
  }
  const test::ChildEnd end = test::RunChildToItsEnd([this] {
    net::HttpClient http(std::chrono::seconds(5));
    WatchCycle cycle(clock_, http, server_.BaseUrl(), Keeping());
    if (cycle.Start(fields_.Inputs()).Failed()) return 1;
    SetFilesWritable(false);
    for (int scan = 0; scan < 3; ++scan) {
      Later();
      if (!cycle.Tick(fields_.Inputs()).Failed()) return 3;
    }
    std::raise(SIGKILL);
    return 2;
  });
  ASSERT_FALSE(end.exited);
  ASSERT_EQ(end.status, SIGKILL);
  ASSERT_EQ(SpillFiles().size(), 1u);

  SetFilesWritable(true);
  clock_.now = LocalAtEpochSeconds(LocalToEpochSeconds(clock_.now) + 60);
  AnswerAll('1');
  WatchCycle again(clock_, http_, server_.BaseUrl(), Keeping());
  EXPECT_FALSE(again.Start(fields_.Inputs()).Failed());
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    EXPECT_EQ(test::ReadFileBytes(numbers_[i] + ".txt"), expected_[i] + HistoryLine("在线!")) << numbers_[i];
  }
  EXPECT_TRUE(SpillFiles().empty());
}
#endif

}  // namespace
}  // namespace umbra
