// The two programs for scripts, as real processes against presence-sim on
// loopback: umbrascope-watch --json, and umbrascope-history over the history
// files such a watch wrote.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "tests/console/flat_json.h"
#include "tests/console/spawned_program.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_working_dir.h"
#include "tools/presence_sim/presence_states.h"

namespace umbra {
namespace {

using namespace std::chrono_literals;
using test::Finished;
using test::FlatJsonObject;
using test::RunProgram;
using test::SpawnedProgram;
using test::StringMember;

constexpr std::uint64_t kSeed = 42;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Seconds since the epoch of "2026-12-11T03:41:30+08:00"; fails the test on
// any other form.
long long IsoSeconds(const std::string& text) {
  std::tm tm{};
  int offsetHours = 0;
  int offsetMinutes = 0;
  char sign = 0;
  int consumed = 0;
  const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d%n", &tm.tm_year, &tm.tm_mon,
                                 &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &sign, &offsetHours,
                                 &offsetMinutes, &consumed);
  EXPECT_TRUE(fields == 9 && (sign == '+' || sign == '-') && consumed == 25 && text.size() == 25) << text;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const long long offset = (sign == '-' ? -1 : 1) * (offsetHours * 3600LL + offsetMinutes * 60LL);
  return static_cast<long long>(timegm(&tm)) - offset;
}

// The names file of the programs this test starts: under a config folder
// of the test's own, never the user's.
class ScopedConfigFolder {
 public:
  explicit ScopedConfigFolder(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ScopedConfigFolder() {
    if (previous_) {
      setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  ScopedConfigFolder(const ScopedConfigFolder&) = delete;
  ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

 private:
  std::optional<std::string> previous_;
};

class ScriptsTest : public ::testing::Test {
 protected:
  void WriteNames(const std::string& text) {
    std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
    test::WriteFileBytes(dir_.Path() / "config/umbrascope/names.ini", text);
  }

  std::string StartSimulator(const char* flipSeconds) {
    sim_ = std::make_unique<SpawnedProgram>(std::vector<std::string>{
        PRESENCE_SIM, "--flip-seconds", flipSeconds, "--seed", std::to_string(kSeed)});
    return sim_->FirstLine(10s);
  }

  test::TempWorkingDir dir_;
  ScopedConfigFolder config_{dir_.Path() / "config"};
  std::unique_ptr<SpawnedProgram> sim_;
};

TEST_F(ScriptsTest, JsonOnceGivesAnObjectPerChangeThenTheLists) {
  const std::string endpoint = StartSimulator("3600");
  const std::vector<std::string> numbers{"10001", "10002", "10003", "你好"};
  const Finished run = RunProgram({UMBRASCOPE_WATCH, "--once", "--json", "--endpoint", endpoint, "--numbers",
                                   "10001,10002,10003,你好"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), numbers.size() + 1) << run.out;

  std::vector<std::string> online;
  std::vector<std::string> offline;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const FlatJsonObject change = test::ParseFlatJsonObject(lines[i]);
    const bool isOnline = sim::StateCode(kSeed, Utf8ToGbk(numbers[i]), 0) == '1';
    (isOnline ? online : offline).push_back(numbers[i]);
    EXPECT_EQ(StringMember(change, "kind"), "change");
    EXPECT_EQ(StringMember(change, "number"), numbers[i]);
    EXPECT_EQ(StringMember(change, "state"), isOnline ? "online" : "offline");
    EXPECT_EQ(StringMember(change, "event"), isOnline ? "在线!" : "离线");
    const std::string& line = StringMember(change, "line");
    EXPECT_TRUE(line.ends_with("-----" + numbers[i] + StringMember(change, "event"))) << line;
    EXPECT_LE(std::abs(IsoSeconds(StringMember(change, "time")) - static_cast<long long>(std::time(nullptr))), 60);
  }
  const FlatJsonObject lists = test::ParseFlatJsonObject(lines.back());
  EXPECT_EQ(StringMember(lists, "kind"), "lists");
  EXPECT_EQ(std::get<std::vector<std::string>>(lists.at("online")), online);
  EXPECT_EQ(std::get<std::vector<std::string>>(lists.at("offline")), offline);
}

TEST_F(ScriptsTest, JsonFailureCarriesTheErrorText) {
  const std::string closed = StartSimulator("3600");
  sim_.reset();
  const Finished run = RunProgram({UMBRASCOPE_WATCH, "--once", "--json", "--endpoint", closed, "--numbers", "1,2"});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const FlatJsonObject failure = test::ParseFlatJsonObject(lines[0]);
  EXPECT_EQ(StringMember(failure, "kind"), "failure");
  EXPECT_EQ(StringMember(failure, "error"), "Socket Error # 10061\r\nConnection refused.");
  EXPECT_TRUE(StringMember(failure, "line").ends_with("---远程数据加载失败----错误代码:Socket Error # 10061\r\nConnection refused."));
  EXPECT_EQ(failure.count("number"), 0u);
}

TEST_F(ScriptsTest, JsonChangesCarryTheNamesFileNamesAndTextStaysAsItWas) {
  const std::string endpoint = StartSimulator("3600");
  WriteNames("[names]\n10001=张三\n你好=老\"王\"\nbroken line\n");
  const std::vector<std::string> numbers{"10001", "10002", "你好"};
  const Finished json = RunProgram({UMBRASCOPE_WATCH, "--once", "--json", "--endpoint", endpoint, "--numbers",
                                    "10001,10002,你好"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, (dir_.Path() / "config/umbrascope/names.ini").string() +
                          ":4: skipped: no \"=\" between number and value\n");
  const std::vector<std::string> lines = Lines(json.out);
  ASSERT_EQ(lines.size(), numbers.size() + 1) << json.out;
  const std::map<std::string, std::string> names{{"10001", "张三"}, {"你好", "老\"王\""}};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const FlatJsonObject change = test::ParseFlatJsonObject(lines[i]);
    ASSERT_EQ(StringMember(change, "number"), numbers[i]);
    const auto name = names.find(numbers[i]);
    if (name == names.end()) {
      EXPECT_EQ(change.count("name"), 0u) << lines[i];
    } else {
      EXPECT_EQ(StringMember(change, "name"), name->second);
    }
  }

  // The text output is the event log's own, with no name and no warning.
  const Finished text =
      RunProgram({UMBRASCOPE_WATCH, "--once", "--endpoint", endpoint, "--numbers", "10001,10002,你好"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out.find("张三"), std::string::npos) << text.out;
}

// A names file too big for the memory a program may take ends the program
// with its message and its status for a failure, never an uncaught
// exception (status 134, "terminate called...").
struct OutOfMemoryCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;
};
void PrintTo(const OutOfMemoryCase& c, std::ostream* os) { *os << c.name; }

class OutOfMemoryTest : public ScriptsTest, public ::testing::WithParamInterface<OutOfMemoryCase> {};

TEST_P(OutOfMemoryTest, EndsWithItsMessage) {
  // A million and a half names: some hundred MB once read, in a program
  // limited to 60 MB of address space.
  {
    std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
    std::ofstream names(dir_.Path() / "config/umbrascope/names.ini", std::ios::binary);
    names << "[names]\n";
    for (int i = 0; i < 1'500'000; ++i) names << i << "=x\n";
    ASSERT_TRUE(names.good());
  }
  test::WriteFileBytes("1.txt", "");
  std::string command = "ulimit -v 60000; exec";
  for (const std::string& arg : GetParam().args) command += " '" + arg + "'";
  const Finished run = RunProgram({"/bin/sh", "-c", command}, 30s);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OutOfMemoryTest,
    ::testing::Values(OutOfMemoryCase{"History", {UMBRASCOPE_HISTORY, "1.txt"}, 1, "umbrascope-history: out of memory\n"},
                      OutOfMemoryCase{"WatchJson",
                                      {UMBRASCOPE_WATCH, "--once", "--json", "--numbers", "1", "--endpoint",
                                       "http://127.0.0.1:9"},
                                      2,
                                      "umbrascope-watch: out of memory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HistoryNameCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
};
void PrintTo(const HistoryNameCase& c, std::ostream* os) { *os << c.name; }

class HistoryToolNamesTest : public ScriptsTest, public ::testing::WithParamInterface<HistoryNameCase> {
 protected:
  test::ScopedTimeZone zone_{test::kChinaTime};  // the CSV's offsets, in the child too
};

// Names go beside the numbers; a text with a tab or line break cannot split
// a line or a field, and no CSV cell starts a formula.
TEST_P(HistoryToolNamesTest, PutsTheNameAfterTheNumberAndKeepsFieldsApart) {
  WriteNames("[names]\n10001=张\t三\\\n10002==cmd|' /C calc'!A0\n");
  const std::string lines = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n2026/12/11 4:00:00-----隐身中!\r\n");
  for (const char* file : {"10001.txt", "10002.txt", "a\nb.txt", "10003.txt"}) test::WriteFileBytes(file, lines);
  std::vector<std::string> args{UMBRASCOPE_HISTORY};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"10001.txt", "10002.txt", "a\nb.txt", "10003.txt"});
  const Finished run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, HistoryToolNamesTest,
    ::testing::Values(
        HistoryNameCase{"SessionsText",
                        {},
                        "10001\t张\\t三\\\\\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n"
                        "10002\t=cmd|' /C calc'!A0\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n"
                        "a\\nb\t\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n"
                        "10003\t\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n"},
        HistoryNameCase{"EventsText",
                        {"--events"},
                        "10001\t张\\t三\\\\\t2026-12-11 03:41:30\t在线!\n"
                        "10001\t张\\t三\\\\\t2026-12-11 04:00:00\t隐身中!\n"
                        "10002\t=cmd|' /C calc'!A0\t2026-12-11 03:41:30\t在线!\n"
                        "10002\t=cmd|' /C calc'!A0\t2026-12-11 04:00:00\t隐身中!\n"
                        "a\\nb\t\t2026-12-11 03:41:30\t在线!\n"
                        "a\\nb\t\t2026-12-11 04:00:00\t隐身中!\n"
                        "10003\t\t2026-12-11 03:41:30\t在线!\n"
                        "10003\t\t2026-12-11 04:00:00\t隐身中!\n"},
        HistoryNameCase{"SessionsCsv",
                        {"--csv"},
                        "number,name,start,end,seconds,ended_by\r\n"
                        "10001,张\t三\\,2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,change\r\n"
                        "10002,'=cmd|' /C calc'!A0,2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,"
                        "change\r\n"
                        "\"a\nb\",,2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,change\r\n"
                        "10003,,2026-12-11T03:41:30+08:00,2026-12-11T04:00:00+08:00,1110,change\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A session's length is hours, minutes of the hour and seconds of the
// minute, however long it lasted.
TEST_F(ScriptsTest, HistoryToolWritesASessionsLengthInHoursMinutesAndSeconds) {
  const test::ScopedTimeZone zone{test::kChinaTime};
  test::WriteFileBytes("10001.txt", Utf8ToGbk("2026/12/11 3:00:00-----在线!\r\n2026/12/11 4:30:05-----隐身中!\r\n"
                                              "2026/12/11 5:00:00-----上线了!!!\r\n2026/12/12 6:00:59-----隐身中!\r\n"));
  const Finished run = RunProgram({UMBRASCOPE_HISTORY, "10001.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "10001\t\t2026-12-11 03:00:00\t2026-12-11 04:30:05\t1:30:05\n"
            "10001\t\t2026-12-11 05:00:00\t2026-12-12 06:00:59\t25:00:59\n");
}

// Nothing is left out without a word: lines that are no history line, a
// file whose day and month order had to be guessed, and a file that could
// not be read are each named on standard error, and the last line says
// what was not read, in text and in CSV alike.
TEST_F(ScriptsTest, HistoryToolNamesWhatItCouldNotRead) {
  const test::ScopedTimeZone zone{test::kChinaTime};
  test::WriteFileBytes("10001.txt", Utf8ToGbk("2026/12/11 3:00:00-----在线!\r\nnot a line\r\n"
                                              "2026/12/11 4:00:00-----隐身中!\r\n\r\n"));
  test::WriteFileBytes("10002.txt", Utf8ToGbk("05/06/2026 10:00:00-----在线!\r\n"));
  for (const bool csv : {false, true}) {
    std::vector<std::string> args{UMBRASCOPE_HISTORY, "--events"};
    if (csv) args.push_back("--csv");
    args.insert(args.end(), {"10001.txt", "10002.txt", "10003.txt"});
    const Finished run = RunProgram(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("10001.txt: 2 line(s) skipped, not history lines (2, 4)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("10002.txt: its dates could name the day or the month first"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("10003.txt: "), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("umbrascope-history: not read: 2 line(s) in 1 file(s) (10001.txt); "
                                  "1 file(s) not read at all (10003.txt)\n"))
        << run.err;
    // Both lines of 10001.txt that are history lines, and 10002.txt's.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), csv ? 4 : 3) << run.out;
  }
}

// Names and file names are the user's: in the text output no control
// character reaches the terminal raw (an escape sequence could clear the
// screen or rewrite what it shows), and each is written so that it reads
// back one way.
TEST_F(ScriptsTest, HistoryToolTextShowsEveryControlCharacterEscaped) {
  WriteNames("[names]\n10001=a\x1b[2Jb\x07" "c\x7f\x01\x1f\\x1b\n"
             "10002=d\u2028e\u2029f\u0085g\u009bh\u00a0i\n");
  const std::string line = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n");
  const std::string gbkName = "\xC4\xE3\xBA\xC3.txt";  // 你好 in GBK
  for (const std::string& file : std::vector<std::string>{"10001.txt", "10002.txt", "x\x1b]0;y\x07.txt", gbkName}) {
    test::WriteFileBytes(file, line);
  }
  const Finished run =
      RunProgram({UMBRASCOPE_HISTORY, "--events", "10001.txt", "10002.txt", "x\x1b]0;y\x07.txt", gbkName});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "10001\ta\\x1b[2Jb\\x07c\\x7f\\x01\\x1f\\\\x1b\t2026-12-11 03:41:30\t在线!\n"
            "10002\td\\u2028e\\u2029f\\u0085g\\u009bh\u00a0i\t2026-12-11 03:41:30\t在线!\n"
            "x\\x1b]0;y\\x07\t\t2026-12-11 03:41:30\t在线!\n"
            "\\xc4\\xe3\\xba\\xc3\t\t2026-12-11 03:41:30\t在线!\n");
}

// A history file copied from Windows may have its name in GBK; the CSV
// stays valid UTF-8, the name's bytes each replaced as ill-formed pieces.
TEST_F(ScriptsTest, HistoryToolCsvIsValidUtf8WhateverTheFileName) {
  const test::ScopedTimeZone zone{test::kChinaTime};
  const std::string gbkName = "\xC4\xE3\xBA\xC3.txt";  // 你好 in GBK
  test::WriteFileBytes(gbkName, Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n"));
  test::WriteFileBytes("10001.txt", Utf8ToGbk("2026/12/11 4:00:00-----隐身中!\r\n"));
  const Finished run = RunProgram({UMBRASCOPE_HISTORY, "--events", "--csv", gbkName, "10001.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "number,name,time,event\r\n"
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD,,2026-12-11T03:41:30+08:00,在线!\r\n"
            "10001,,2026-12-11T04:00:00+08:00,隐身中!\r\n");
}

// A watch of some seconds with states flipping fast, printed as JSON; then
// umbrascope-history over the files it wrote must tell the same changes, and
// sessions that fit them.
TEST_F(ScriptsTest, HistoryToolTellsWhatAJsonWatchSaw) {
  const std::string endpoint = StartSimulator("0.4");
  const std::vector<std::string> numbers{"1", "2", "3", "4", "5", "6", "7", "8"};
  SpawnedProgram watch({UMBRASCOPE_WATCH, "--json", "--endpoint", endpoint, "--numbers", "1,2,3,4,5,6,7,8",
                        "--refresh", "1"});
  ASSERT_TRUE(watch.WaitForOutput("上线了!!!", 20s)) << watch.Out();
  ASSERT_TRUE(watch.WaitForOutput("隐身中!", 20s)) << watch.Out();
  watch.Signal(SIGINT);
  const Finished watched = watch.Wait(10s);
  ASSERT_EQ(watched.status, 0) << watched.err;

  // What the watch saw, per number: (time, event text).
  std::map<std::string, std::vector<std::pair<long long, std::string>>> seen;
  for (const std::string& line : Lines(watched.out)) {
    const FlatJsonObject change = test::ParseFlatJsonObject(line);
    ASSERT_EQ(StringMember(change, "kind"), "change") << line;
    seen[StringMember(change, "number")].emplace_back(IsoSeconds(StringMember(change, "time")),
                                                      StringMember(change, "event"));
  }

  std::vector<std::string> files;
  for (const std::string& number : numbers) files.push_back(number + ".txt");
  std::vector<std::string> args{UMBRASCOPE_HISTORY, "--events", "--csv"};
  args.insert(args.end(), files.begin(), files.end());
  const Finished events = RunProgram(args);
  ASSERT_EQ(events.status, 0) << events.err;
  EXPECT_EQ(events.err, "");
  std::vector<std::string> rows = Lines(events.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "number,name,time,event\r");
  std::map<std::string, std::vector<std::pair<long long, std::string>>> recorded;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_TRUE(rows[i].ends_with("\r")) << rows[i];
    const std::vector<std::string> fields = Fields(rows[i].substr(0, rows[i].size() - 1), ',');
    ASSERT_EQ(fields.size(), 4u) << rows[i];
    EXPECT_EQ(fields[1], "") << rows[i];
    recorded[fields[0]].emplace_back(IsoSeconds(fields[2]), fields[3]);
  }
  ASSERT_EQ(recorded.size(), seen.size());
  for (const auto& [number, changes] : seen) {
    const auto& written = recorded[number];
    ASSERT_EQ(written.size(), changes.size()) << number;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(written[i].second, changes[i].second) << number << " #" << i;
      // The history line takes the clock once more, right after the event line.
      EXPECT_LE(written[i].first - changes[i].first, 1) << number << " #" << i;
      EXPECT_GE(written[i].first - changes[i].first, 0) << number << " #" << i;
    }
  }

  // The watch kept its record of when it watched beside the files: the
  // sessions count that time, without a break from its first scan to its
  // last.
  ASSERT_TRUE(std::filesystem::exists("umbrascope-watched.log"));
  args[1] = "--sessions";
  const Finished sessions = RunProgram(args);
  ASSERT_EQ(sessions.status, 0) << sessions.err;
  rows = Lines(sessions.out);
  EXPECT_EQ(rows.front(), "number,name,start,end,seconds,ended_by\r");
  std::map<std::string, std::vector<std::vector<std::string>>> sessionRows;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> fields = Fields(rows[i].substr(0, rows[i].size() - 1), ',');
    ASSERT_EQ(fields.size(), 6u) << rows[i];
    fields.erase(fields.begin() + 1);  // the empty name
    sessionRows[fields[0]].push_back(fields);
  }
  for (const auto& [number, changes] : recorded) {
    // Each change to online after one to offline (or none) opens a session.
    std::size_t starts = 0;
    bool online = false;
    for (const auto& [time, event] : changes) {
      const bool comesOnline = event == "在线!" || event == "上线了!!!";
      if (comesOnline && !online) ++starts;
      online = comesOnline;
    }
    const auto& found = sessionRows[number];
    ASSERT_EQ(found.size(), starts) << number;
    for (std::size_t i = 0; i < found.size(); ++i) {
      // Online when the watch stopped: the session ends at its last scan.
      const bool last = i + 1 == found.size();
      EXPECT_EQ(found[i][4], last && online ? "unwatched" : "change") << number;
      EXPECT_EQ(std::stoll(found[i][3]), IsoSeconds(found[i][2]) - IsoSeconds(found[i][1])) << number;
      EXPECT_GE(std::stoll(found[i][3]), 0) << number;
    }
  }
}

TEST_F(ScriptsTest, HistoryToolSkipsWhatItCannotReadAndGoesOnAfterAMissingFile) {
  test::WriteFileBytes("10001.txt", Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\nnoise\r\n2026/12/11 4:00:00-----隐身中!"));
  const Finished run = RunProgram({UMBRASCOPE_HISTORY, "missing.txt", "10001.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "10001\t\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n");
  EXPECT_NE(run.err.find("missing.txt: No such file or directory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("10001.txt: 1 line(s) skipped, not history lines (2)"), std::string::npos) << run.err;

  const Finished usage = RunProgram({UMBRASCOPE_HISTORY, "--sessions", "--events", "10001.txt"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
}

// Whatever stands in a history file's place, the tool ends at once: a pipe
// nobody writes to, a device and a folder are refused with exit status 1,
// and the files after them are still read.
TEST_F(ScriptsTest, HistoryToolRefusesWhatIsNoFileAtOnce) {
  test::WriteFileBytes("10001.txt", Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n"));
  ASSERT_EQ(::mkfifo("10002.txt", 0666), 0);
  std::filesystem::create_directory("10003.txt");
  const Finished run =
      RunProgram({UMBRASCOPE_HISTORY, "--events", "10002.txt", "/dev/zero", "10003.txt", "10001.txt"}, 10s);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "10001\t\t2026-12-11 03:41:30\t在线!\n");
  for (const char* name : {"10002.txt", "/dev/zero", "10003.txt"}) {
    EXPECT_NE(run.err.find(std::string(name) + ": not a regular file, not read (use - for standard input)"),
              std::string::npos)
        << run.err;
  }
}

// "-" reads standard input, in pieces: 100 MB without a line end (a pipe
// from /dev/zero) is one overlong line, skipped and counted within a small
// memory limit, and the lines around it are read.
TEST_F(ScriptsTest, HistoryToolReadsStandardInputWithinBoundedMemory) {
  const std::string line = Utf8ToGbk("2026/12/11 3:41:30-----在线!");
  test::WriteFileBytes("line.txt", line + "\r\n");
  const std::string command = std::string("ulimit -v 200000; { cat line.txt; head -c 100000000 /dev/zero; "
                                          "printf '\\n'; cat line.txt; } | ") +
                              UMBRASCOPE_HISTORY + " --events -";
  const Finished run = RunProgram({"/bin/sh", "-c", command}, 30s);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\t\t2026-12-11 03:41:30\t在线!\n\t\t2026-12-11 03:41:30\t在线!\n");
  EXPECT_NE(run.err.find("-: 1 line(s) skipped, not history lines (2)"), std::string::npos) << run.err;
}

// A read that fails part way (here standard input, a socket its other end
// reset) loses nothing read before it: the rows of the lines read come out,
// then the error, with status 1.
TEST_F(ScriptsTest, HistoryToolPrintsWhatItReadBeforeAReadError) {
  const std::string lines = Utf8ToGbk("2026/12/11 3:41:30-----在线!\r\n2026/12/11 4:00:00-----隐身中!\r\n");
  for (const char* listing : {"--events", "--sessions"}) {
    SCOPED_TRACE(listing);
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ASSERT_EQ(::write(ends[0], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    // A byte the other end leaves unread: closing it then resets the
    // connection, and the reader gets ECONNRESET once it has read the lines.
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    ::close(ends[0]);
    const Finished run = RunProgram({UMBRASCOPE_HISTORY, listing, "-"}, 10s, ends[1]);
    ::close(ends[1]);
    EXPECT_EQ(run.status, 1);
    // The error is told where it happened, and again in the closing count of
    // what could not be read, so a reader of the summary alone still sees it.
    EXPECT_EQ(run.err,
              "umbrascope-history: -: Connection reset by peer\n"
              "umbrascope-history: not read: 1 file(s) not read at all (-)\n");
    EXPECT_EQ(run.out, std::string(listing) == "--events"
                           ? "\t\t2026-12-11 03:41:30\t在线!\n\t\t2026-12-11 04:00:00\t隐身中!\n"
                           : "\t\t2026-12-11 03:41:30\t2026-12-11 04:00:00\t0:18:30\n");
  }
}

// The tool reads lines in the regional format of the locale it runs under,
// as the watch wrote them there.
TEST_F(ScriptsTest, HistoryToolReadsTheRegionalFormatItRunsUnder) {
  if (std::setlocale(LC_TIME, "en_US.UTF-8") == nullptr) GTEST_SKIP() << "en_US.UTF-8 is not generated";
  std::setlocale(LC_TIME, "C");
  test::WriteFileBytes("10001.txt", Utf8ToGbk("12/12/2026 08:41:11 PM-----上线了!!!\r\n12/13/2026-----隐身中!\r\n"));
  const Finished run = RunProgram(
      {"/usr/bin/env", "LC_ALL=en_US.UTF-8", UMBRASCOPE_HISTORY, "--events", "10001.txt"}, 10s);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "10001\t\t2026-12-12 20:41:11\t上线了!!!\n10001\t\t2026-12-13 00:00:00\t隐身中!\n");
}

}  // namespace
}  // namespace umbra
