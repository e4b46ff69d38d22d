#include "watch/watch_cycle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/directory_entries.h"
#include "tests/support/closed_port.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/watch/watch_fakes.h"
#include "base/local_epoch.h"
#include "base/gbk.h"
#include "watch/integer_text.h"

namespace umbra {
namespace {

using test::ReadFileBytes;
using test::ScriptedHttpServer;
using test::ScriptedReply;
using Lines = std::vector<std::string>;
using test::List;

std::string G(const char* utf8) { return Utf8ToGbk(utf8); }

const char kNow[] = "2026/12/10 20:34:05";

// A change line as the event log holds it.
std::string ChangeLine(const std::string& number, const char* eventUtf8) {
  return std::string(kNow) + "-----" + number + G(eventUtf8);
}

std::string FailureLine(const std::string& message) {
  return std::string(kNow) + G("---远程数据加载失败----错误代码:") + message;
}

// The watch with the window drawing every report it hands back, as the
// program's front ends do.
class DrawnWatch {
 public:
  DrawnWatch(test::DrawnWindow& window, Clock& clock, net::HttpClient& http, std::string endpoint,
             HistoryWriter::Keeping keeping = test::KeepingInWorkingFolder())
      : window_(window), cycle_(clock, http, std::move(endpoint), std::move(keeping)) {}

  void Start() { Draw(cycle_.Start(window_.Inputs())); }
  void Tick() { Draw(cycle_.Tick(window_.Inputs())); }
  void Stop() { Draw(cycle_.Stop()); }

  const StatusTable& Table() const { return cycle_.Table(); }
  bool BaselineDone() const { return cycle_.BaselineDone(); }
  // Whether the last scan that got past its input checks wrote a failure line.
  bool LastScanFailed() const { return lastScanFailed_; }
  const WatchReport& LastReport() const { return last_; }

 private:
  void Draw(WatchReport report) {
    if (report.scanned) lastScanFailed_ = report.Failed();
    window_.Draw(report);
    last_ = std::move(report);
  }

  test::DrawnWindow& window_;
  WatchCycle cycle_;
  WatchReport last_;
  bool lastScanFailed_ = false;
};

class WatchCycleTest : public ::testing::Test {
 protected:
  WatchCycleTest() { window_.numbers = "111,222"; }

  // A watch against `endpoint` instead of the scripted server.
  DrawnWatch WatchAt(const std::string& endpoint) { return DrawnWatch(window_, clock_, http_, endpoint); }

  const Lines& Online() const { return window_.Of(List::Online); }
  const Lines& Offline() const { return window_.Of(List::Offline); }
  const Lines& Log() const { return window_.Of(List::EventLog); }

  test::TempWorkingDir dir_;
  ScriptedHttpServer server_;
  test::Journal journal_;
  test::DrawnWindow window_{journal_};
  test::FakeClock clock_;
  net::HttpClient http_{std::chrono::seconds(5)};
  DrawnWatch watch_{window_, clock_, http_, server_.BaseUrl()};
};

TEST_F(WatchCycleTest, FirstScanThenUnchangedThenChangedReplies) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), ScriptedReply::Ok("a=1;b=0;"),
                     ScriptedReply::Ok("a=0;b=1;")});

  watch_.Start();
  EXPECT_EQ(Online(), Lines{"111"});
  EXPECT_EQ(Offline(), Lines{"222"});
  EXPECT_EQ(window_.Selected(List::Online), 0);
  EXPECT_EQ(window_.Selected(List::Offline), 0);
  EXPECT_EQ(Log(), (Lines{ChangeLine("111", "在线!"), ChangeLine("222", "离线")}));
  EXPECT_EQ(window_.Selected(List::EventLog), 1);
  EXPECT_EQ(ReadFileBytes("111.txt"), std::string(kNow) + "-----" + G("在线!") + "\r\n");
  EXPECT_EQ(ReadFileBytes("222.txt"), std::string(kNow) + "-----" + G("离线") + "\r\n");
  EXPECT_TRUE(watch_.BaselineDone());
  EXPECT_TRUE(window_.timer.enabled);
  EXPECT_EQ(window_.timer.interval, 30000u);
  EXPECT_TRUE(window_.stopEnabled);
  EXPECT_FALSE(window_.queryEnabled);
  EXPECT_EQ(journal_, (Lines{"stop on", "query off", "interval 30000", "timer on"}));

  watch_.Tick();
  EXPECT_EQ(Online(), Lines{"111"});
  EXPECT_EQ(Offline(), Lines{"222"});
  EXPECT_EQ(Log().size(), 2u);

  clock_.now = {2026, 12, 10, 21, 0, 0};
  watch_.Tick();
  EXPECT_EQ(Online(), Lines{"222"});
  EXPECT_EQ(Offline(), Lines{"111"});
  ASSERT_EQ(Log().size(), 4u);
  EXPECT_EQ(Log()[2], "2026/12/10 21:00:00-----111" + G("隐身中!"));
  EXPECT_EQ(Log()[3], "2026/12/10 21:00:00-----222" + G("上线了!!!"));
  EXPECT_EQ(ReadFileBytes("111.txt"), std::string(kNow) + "-----" + G("在线!") +
                                          "\r\n2026/12/10 21:00:00-----" + G("隐身中!") + "\r\n");

  // One request per scan, all of them over the one kept connection.
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.bytes.rfind("GET /getonline?Type=1&111:222: HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(request.connection, 1);
  }
}

TEST_F(WatchCycleTest, EventLinesCarryThePartsTheyWereMadeOf) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), ScriptedReply::Raw("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n")});
  watch_.Start();
  watch_.Tick();
  ASSERT_EQ(window_.events.size(), 3u);
  const EventLine& online = window_.events[0];
  EXPECT_EQ(online.kind(), EventLine::Kind::Change);
  EXPECT_EQ(online.Number(), "111");
  EXPECT_EQ(online.StateCode(), "1");
  EXPECT_EQ(online.EventText(), G("在线!"));
  EXPECT_EQ(online.Text(), ChangeLine("111", "在线!"));
  EXPECT_EQ(online.DateTimeText(), kNow);
  EXPECT_EQ(online.at().hour, 20);
  EXPECT_EQ(window_.events[1].StateCode(), "0");
  EXPECT_EQ(window_.events[1].EventText(), G("离线"));
  const EventLine& failure = window_.events[2];
  EXPECT_EQ(failure.kind(), EventLine::Kind::Failure);
  EXPECT_EQ(failure.Message(), "HTTP/1.1 503 Busy");
  EXPECT_EQ(failure.Text(), FailureLine("HTTP/1.1 503 Busy"));
  EXPECT_EQ(failure.DateTimeText(), kNow);
  EXPECT_TRUE(failure.Number().empty());
  EXPECT_TRUE(failure.StateCode().empty());
}

struct StateCodeCase {
  const char* name;
  const char* body;
  List list;
  const char* event;  // nullptr: no change reported
};
void PrintTo(const StateCodeCase& c, std::ostream* os) { *os << c.name; }

class WatchStateCodeTest : public WatchCycleTest, public ::testing::WithParamInterface<StateCodeCase> {};

// The list is chosen by "1", the wording by "0".
TEST_P(WatchStateCodeTest, ChoosesListAndWording) {
  const StateCodeCase& c = GetParam();
  window_.numbers = "111";
  server_.ReplyOkToEveryRequest(c.body);
  watch_.Start();
  EXPECT_EQ(window_.Of(c.list), Lines{"111"});
  EXPECT_EQ(Log(), c.event ? Lines{ChangeLine("111", c.event)} : Lines{});
  EXPECT_EQ(std::filesystem::exists("111.txt"), c.event != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchStateCodeTest,
    ::testing::Values(StateCodeCase{"Online", "a=1;", List::Online, "在线!"},
                      StateCodeCase{"Offline", "a=0;", List::Offline, "离线"},
                      StateCodeCase{"OtherCode", "a=2;", List::Offline, "在线!"},
                      StateCodeCase{"CodeWithLineEnd", "a=1\r\n;", List::Offline, "在线!"},
                      StateCodeCase{"CodeUpToSecondEquals", "a=1=9;", List::Online, "在线!"},
                      // An empty code equals the empty code a new row starts with.
                      StateCodeCase{"EmptyCode", "a=;", List::Offline, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchCycleTest, EntriesAreMatchedToNumbersByPositionOnly) {
  window_.numbers = "1,2,3";
  server_.SetScript({ScriptedReply::Ok("a=1;"), ScriptedReply::Ok("a=1;b=0;c=1;d=0;e=1;")});
  watch_.Start();
  // Numbers without an entry are in neither list and keep their empty code.
  EXPECT_EQ(Online(), Lines{"1"});
  EXPECT_EQ(Offline(), Lines{});
  EXPECT_EQ(watch_.Table()[1].stateCode, "");

  // Entries beyond the watched numbers answer for nobody.
  window_.numbers = "1,2";
  watch_.Tick();
  EXPECT_EQ(watch_.Table().size(), 2u);
  EXPECT_EQ(Online(), Lines{"1"});
  EXPECT_EQ(Offline(), Lines{"2"});
  EXPECT_EQ(Log().back(), ChangeLine("2", "隐身中!"));
  EXPECT_FALSE(watch_.LastScanFailed());
}

TEST_F(WatchCycleTest, EntriesBeyondTheNumbersAreNotReadAtAll) {
  // Were the surplus entries read, the one without "=" would fail the scan.
  server_.ReplyOkToEveryRequest("a=1;b=0;broken;" + std::string(1 << 20, ';'));
  watch_.Start();
  EXPECT_EQ(Online(), Lines{"111"});
  EXPECT_EQ(Offline(), Lines{"222"});
  EXPECT_EQ(Log(), (Lines{ChangeLine("111", "在线!"), ChangeLine("222", "离线")}));
  EXPECT_FALSE(watch_.LastScanFailed());
}

TEST_F(WatchCycleTest, RowsAddedLaterStartEmptyWhileKeptRowsKeepTheirCodes) {
  window_.numbers = "111";
  server_.SetScript({ScriptedReply::Ok("a=1;"), ScriptedReply::Ok("a=1;b=0;c=;"), ScriptedReply::Ok("a=0;")});
  watch_.Start();
  window_.numbers = "111,222,333";
  watch_.Tick();
  // 111 is unchanged; 222 is new; 333's empty code equals a new row's.
  EXPECT_EQ(Log(), (Lines{ChangeLine("111", "在线!"), ChangeLine("222", "隐身中!")}));
  EXPECT_EQ(Offline(), (Lines{"222", "333"}));
  window_.numbers = "111";
  watch_.Tick();
  ASSERT_EQ(watch_.Table().size(), 1u);
  EXPECT_EQ(Log().back(), ChangeLine("111", "隐身中!"));
}

// The reply is cut by the same rule as any text: a ";" right behind a lead
// byte is the second byte of a character, not the end of an entry.
TEST_F(WatchCycleTest, ASemicolonBehindALeadByteEndsNoEntry) {
  server_.ReplyOkToEveryRequest("a=1\x81;b=0;");
  watch_.Start();
  EXPECT_EQ(Online(), Lines{});
  EXPECT_EQ(Offline(), Lines{"111"});
  EXPECT_EQ(watch_.Table()[0].stateCode, "1\x81;b");
  EXPECT_EQ(watch_.Table()[1].stateCode, "");
}

TEST_F(WatchCycleTest, NumberTextsAreKeptAsTyped) {
  window_.numbers = "123, 456,";
  server_.ReplyOkToEveryRequest("a=1;b=0;c=0;");
  watch_.Start();
  EXPECT_EQ(Online(), Lines{"123"});
  EXPECT_EQ(Offline(), (Lines{" 456", ""}));
  EXPECT_EQ(ReadFileBytes(" 456.txt"), std::string(kNow) + "-----" + G("离线") + "\r\n");
  EXPECT_TRUE(std::filesystem::exists(".txt"));
  // The blank cannot stand in a request target as it is.
  EXPECT_EQ(server_.Requests().at(0).bytes.rfind("GET /getonline?Type=1&123:%20456:: HTTP/1.1\r\n", 0), 0u);
}

TEST_F(WatchCycleTest, AChangeAtMidnightCarriesTheDateAlone) {
  clock_.now = {2026, 12, 11, 0, 0, 0};
  window_.numbers = "111";
  server_.ReplyOkToEveryRequest("a=1;");
  watch_.Start();
  EXPECT_EQ(Log(), Lines{"2026/12/11-----111" + G("在线!")});
  EXPECT_EQ(ReadFileBytes("111.txt"), "2026/12/11-----" + G("在线!") + "\r\n");
}

struct ExchangeFailureCase {
  const char* name;
  ScriptedReply reply;
  std::string message;
};
void PrintTo(const ExchangeFailureCase& c, std::ostream* os) { *os << c.name; }

class WatchExchangeFailureTest : public WatchCycleTest,
                                 public ::testing::WithParamInterface<ExchangeFailureCase> {};

TEST_P(WatchExchangeFailureTest, LogsTheMessageAndKeepsTheLastLists) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), GetParam().reply, ScriptedReply::Ok("a=0;b=1;")});
  watch_.Start();
  // Lists speak for the present until two refresh periods after their
  // reply; a failed scan brings none, so the last ones age from then on.
  EXPECT_EQ(watch_.LastReport().ListsCurrentUntilMs(), LocalToEpochSeconds(clock_.now) * 1000 + 2 * 30000);
  journal_.clear();

  watch_.Tick();
  EXPECT_EQ(Log().back(), FailureLine(GetParam().message));
  EXPECT_EQ(window_.Selected(List::EventLog), 2);
  EXPECT_EQ(Online(), Lines{"111"});
  EXPECT_EQ(Offline(), Lines{"222"});
  EXPECT_TRUE(watch_.BaselineDone());
  EXPECT_TRUE(watch_.LastScanFailed());
  // The timer goes on as it was: a failed tick neither stops it nor starts
  // its period afresh.
  EXPECT_EQ(journal_, Lines{});
  EXPECT_EQ(watch_.LastReport().timer, (TimerSetting{true, 30000}));
  EXPECT_EQ(watch_.LastReport().ListsCurrentUntilMs(), std::nullopt);

  // The next tick gets through again and words its changes as a later scan.
  watch_.Tick();
  EXPECT_EQ(Log().back(), ChangeLine("222", "上线了!!!"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchExchangeFailureTest,
    ::testing::Values(
        ExchangeFailureCase{"NotFound", ScriptedReply::Raw("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"),
                            "HTTP/1.1 404 Not Found"},
        ExchangeFailureCase{"Redirect",
                            ScriptedReply::Raw("HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n"
                                               "Content-Length: 0\r\n\r\n"),
                            "HTTP/1.1 302 Found"},
        ExchangeFailureCase{"ClosedInTheStatusLine", ScriptedReply::Raw("HTTP/1.1 20").ThenClose(),
                            "Connection Closed Gracefully."}),
    [](const auto& info) { return std::string(info.param.name); });

// What failed, as those who word it themselves (the notifications) need to
// know: no answer, an answer that was an error, or a history file.
struct FailureKindCase {
  const char* name;
  std::vector<ScriptedReply> replies;  // none: a closed port
  std::string numbers;
  std::vector<EventLine::FailureKind> kinds;  // of the failure lines, in order
  std::vector<EventLine::FailureCause> causes;
};
void PrintTo(const FailureKindCase& c, std::ostream* os) { *os << c.name; }

class WatchFailureKindTest : public WatchCycleTest, public ::testing::WithParamInterface<FailureKindCase> {};

TEST_P(WatchFailureKindTest, EachFailureLineSaysWhatFailed) {
  const FailureKindCase& c = GetParam();
  const test::ClosedPort closed;
  window_.numbers = c.numbers;
  server_.SetScript(c.replies);
  DrawnWatch watch = WatchAt(c.replies.empty() ? closed.BaseUrl() : server_.BaseUrl());
  watch.Start();
  std::vector<EventLine::FailureKind> kinds;
  std::vector<EventLine::FailureCause> causes;
  for (const EventLine& event : window_.events) {
    if (event.kind() != EventLine::Kind::Failure) continue;
    kinds.push_back(event.failure());
    causes.push_back(event.cause());
  }
  EXPECT_EQ(kinds, c.kinds);
  EXPECT_EQ(causes, c.causes);
}

using Failure = EventLine::FailureKind;
using Cause = EventLine::FailureCause;
INSTANTIATE_TEST_SUITE_P(
    Cases, WatchFailureKindTest,
    ::testing::Values(
        FailureKindCase{"ConnectionRefused", {}, "111", {Failure::EndpointUnreachable}, {Cause::ConnectionRefused}},
        FailureKindCase{"ErrorStatus", {ScriptedReply::Raw("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n")},
                        "111", {Failure::EndpointError}, {Cause::ErrorStatus}},
        FailureKindCase{"ClosedBeforeAnswering", {ScriptedReply::Raw("HTTP/1.1 20").ThenClose()}, "111",
                        {Failure::EndpointError}, {Cause::ClosedByServer}},
        FailureKindCase{"ReplyThatDoesNotFit", {ScriptedReply::Ok("a=1;broken;")}, "111,222",
                        {Failure::EndpointError}, {Cause::ReplyDoesNotFit}},
        FailureKindCase{"HeaderLineTooLong",
                        {ScriptedReply::Raw("HTTP/1.1 200 OK\r\nX: " + std::string(20000, 'x') + "\r\n\r\n")},
                        "111", {Failure::EndpointError}, {Cause::ReplyDoesNotFit}},
        // A number no file can be named for: its line fails alone.
        FailureKindCase{"HistoryFile", {ScriptedReply::Ok("a=1;b=0;")}, "111,a/b",
                        {Failure::HistoryWrite}, {Cause::HistoryFile}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchCycleTest, AFailedFirstScanStillArmsTheTimerAndKeepsTheFirstWording) {
  const test::ClosedPort closed;
  DrawnWatch watch = WatchAt(closed.BaseUrl());
  watch.Start();
  EXPECT_EQ(Log(), Lines{FailureLine("Socket Error # 10061\r\nConnection refused.")});
  EXPECT_FALSE(watch.BaselineDone());
  EXPECT_TRUE(window_.timer.enabled);
  EXPECT_TRUE(window_.stopEnabled);
  EXPECT_EQ(watch.Table().size(), 2u);
}

TEST_F(WatchCycleTest, AnEntryWithoutEqualsSignEndsTheScanWithTheIndexError) {
  window_.numbers = "111,222,333";
  server_.ReplyOkToEveryRequest("a=1;broken;c=0;");
  watch_.Start();
  // The entry before the broken one is handled; nothing after it is.
  EXPECT_EQ(Online(), Lines{"111"});
  EXPECT_EQ(Offline(), Lines{});
  EXPECT_EQ(Log(), (Lines{ChangeLine("111", "在线!"), FailureLine("List index out of bounds (1)")}));
  EXPECT_EQ(watch_.Table()[0].stateCode, "1");
  EXPECT_EQ(watch_.Table()[2].stateCode, "");
  EXPECT_FALSE(watch_.BaselineDone());
  EXPECT_TRUE(window_.timer.enabled);
}

std::string HistoryLine(const char* at, const char* eventUtf8) { return std::string(at) + "-----" + G(eventUtf8) + "\r\n"; }

// A number whose file cannot be written fails alone: its failure line comes
// right after its change, and the numbers after it are still listed and
// written. A folder, a named pipe or a device in the file's place is the
// user's and stays as it is.
TEST_F(WatchCycleTest, ANumberWhoseFileCannotBeWrittenFailsAlone) {
  window_.numbers = "111,a/b,222,333,444";
  std::filesystem::create_directory("222.txt");
  if (!test::MakeFifo("333.txt")) GTEST_SKIP() << "no FIFO can be made here";
  server_.ReplyOkToEveryRequest("a=1;b=1;c=0;d=0;e=1;");
  watch_.Start();
  EXPECT_EQ(Online(), (Lines{"111", "a/b", "444"}));
  EXPECT_EQ(Offline(), (Lines{"222", "333"}));
  ASSERT_EQ(Log().size(), 8u);
  EXPECT_EQ(Log()[0], ChangeLine("111", "在线!"));
  EXPECT_EQ(Log()[1], ChangeLine("a/b", "在线!"));
  EXPECT_EQ(Log()[2].rfind(FailureLine("Cannot create file \"a/b.txt\". "), 0), 0u);
  EXPECT_EQ(Log()[3], ChangeLine("222", "离线"));
  EXPECT_EQ(Log()[4].rfind(FailureLine("Cannot create file \"" + (dir_.Path() / "222.txt").string() + "\". "), 0),
            0u);
  EXPECT_EQ(Log()[5], ChangeLine("333", "离线"));
  EXPECT_EQ(Log()[6].rfind(FailureLine("Cannot create file \"" + (dir_.Path() / "333.txt").string() + "\". "), 0),
            0u);
  EXPECT_EQ(Log()[7], ChangeLine("444", "在线!"));
  EXPECT_EQ(ReadFileBytes("111.txt"), HistoryLine(kNow, "在线!"));
  EXPECT_EQ(ReadFileBytes("444.txt"), HistoryLine(kNow, "在线!"));
  EXPECT_TRUE(std::filesystem::is_directory("222.txt"));
  EXPECT_TRUE(std::filesystem::is_fifo("333.txt"));
  EXPECT_TRUE(watch_.BaselineDone());
  EXPECT_TRUE(watch_.LastScanFailed());
}

// A line that could not be written is kept, with the date-time text of its
// change, and written before anything newer for its number at the first scan
// that can write it; the state table already holds the new state, so no
// later change would bring it back.
TEST_F(WatchCycleTest, LinesThatCouldNotBeWrittenAreWrittenFirstOnceTheyCanBe) {
  window_.numbers = "111,222";
  std::filesystem::create_directory("111.txt");
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), ScriptedReply::Ok("a=0;b=0;"), ScriptedReply::Ok("a=0;b=0;"),
                     ScriptedReply::Ok("a=1;b=0;")});
  watch_.Start();
  EXPECT_EQ(ReadFileBytes("222.txt"), HistoryLine(kNow, "离线"));

  const std::string cannot = "Cannot create file \"" + (dir_.Path() / "111.txt").string() + "\". ";
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[1].rfind(FailureLine(cannot), 0), 0u);

  // The folder is still in the way: the kept line fails again, once, and
  // the new change waits behind it.
  clock_.now = {2026, 12, 10, 20, 35, 0};
  watch_.Tick();
  ASSERT_EQ(Log().size(), 5u);
  EXPECT_EQ(Log()[3].rfind("2026/12/10 20:35:00" + G("---远程数据加载失败----错误代码:") + cannot, 0), 0u);
  EXPECT_EQ(Log()[4], "2026/12/10 20:35:00-----111" + G("隐身中!"));
  EXPECT_TRUE(watch_.LastScanFailed());

  std::filesystem::remove("111.txt");
  clock_.now = {2026, 12, 10, 20, 36, 0};
  watch_.Tick();  // nothing changes, and the kept lines are written
  EXPECT_EQ(Log().size(), 5u);
  EXPECT_FALSE(watch_.LastScanFailed());
  clock_.now = {2026, 12, 10, 20, 37, 0};
  watch_.Tick();
  EXPECT_EQ(ReadFileBytes("111.txt"), HistoryLine(kNow, "在线!") + HistoryLine("2026/12/10 20:35:00", "隐身中!") +
                                          HistoryLine("2026/12/10 20:37:00", "上线了!!!"));
  EXPECT_EQ(ReadFileBytes("222.txt"), HistoryLine(kNow, "离线"));
}

// With nowhere to set them aside, kept lines past the bound in memory are
// dropped, the oldest first, and the event log says which.
TEST_F(WatchCycleTest, KeptLinesPastTheBoundAreDroppedWithALineSayingSo) {
  window_.numbers = "111";
  std::filesystem::create_directory("111.txt");
  server_.SetScript({ScriptedReply::Ok("a=1;"), ScriptedReply::Ok("a=0;"), ScriptedReply::Ok("a=1;")});
  const auto bytes = [](const char* at, const char* event) {
    return UnwrittenLine{UnwrittenLine::Target::History, "111", std::string(at) + "-----" + G(event)}.Bytes();
  };
  // Room for the last two lines, not for all three.
  const std::size_t room =
      bytes(kNow, "在线!") + bytes(kNow, "隐身中!") + bytes("2026/12/10 20:40:00", "上线了!!!") - 1;
  DrawnWatch watch(window_, clock_, http_, server_.BaseUrl(), HistoryWriter::Keeping{room, std::nullopt});
  watch.Start();
  watch.Tick();
  EXPECT_EQ(Log().size(), 4u);  // each change, and the failure of each scan
  clock_.now = {2026, 12, 10, 20, 40, 0};
  watch.Tick();
  ASSERT_EQ(Log().size(), 7u);
  EXPECT_EQ(Log()[5], "2026/12/10 20:40:00-----111" + G("上线了!!!"));
  EXPECT_EQ(Log()[6], "2026/12/10 20:40:00" + G("---远程数据加载失败----错误代码:") + "Cannot keep more than " +
                          std::to_string(room) +
                          " bytes of history lines that could not be written, with nowhere to set them aside: the "
                          "oldest 1 were dropped, the first of them 111.txt: " +
                          std::string(kNow) + "-----" + G("在线!"));
  EXPECT_TRUE(watch.LastScanFailed());

  std::filesystem::remove("111.txt");
  watch.Tick();
  EXPECT_EQ(ReadFileBytes("111.txt"), HistoryLine(kNow, "隐身中!") + HistoryLine("2026/12/10 20:40:00", "上线了!!!"));
}

TEST_F(WatchCycleTest, ANumberNamingAnotherDirectoryFailsTheScanWithoutTouchingFiles) {
  window_.numbers = "../escape";
  server_.ReplyOkToEveryRequest("a=1;");
  watch_.Start();
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[1].rfind(FailureLine("Cannot create file \"../escape.txt\". "), 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "escape.txt"));
}

struct QueryInputCase {
  const char* name;
  std::string numbers;
  std::string refresh;
  const char* message;
};
void PrintTo(const QueryInputCase& c, std::ostream* os) { *os << c.name; }

class WatchQueryInputTest : public WatchCycleTest, public ::testing::WithParamInterface<QueryInputCase> {};

TEST_P(WatchQueryInputTest, RefusedInputChangesNothing) {
  window_.numbers = GetParam().numbers;
  window_.refresh = GetParam().refresh;
  watch_.Start();
  EXPECT_EQ(journal_, Lines{"message " + G(GetParam().message)});
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(watch_.Table().empty());
  EXPECT_TRUE(Log().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchQueryInputTest,
    ::testing::Values(QueryInputCase{"EmptyNumbers", "", "30", "对不起,号码列表不能为空!"},
                      QueryInputCase{"EmptyNumbersAndBadRefresh", "", "abc", "对不起,号码列表不能为空!"},
                      QueryInputCase{"RefreshNotANumber", "111", "abc", "[刷新时间]参数必须是有效数字!"},
                      QueryInputCase{"RefreshEmpty", "111", "", "[刷新时间]参数必须是有效数字!"},
                      QueryInputCase{"RefreshWithTrailingBlank", "111", "30 ", "[刷新时间]参数必须是有效数字!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchCycleTest, QueryAcceptsBlanksAndCommasAloneAndLeadingBlanks) {
  window_.numbers = " ,";
  window_.refresh = "  45";
  server_.ReplyOkToEveryRequest("");
  watch_.Start();
  EXPECT_TRUE(window_.messages.empty());
  EXPECT_EQ(window_.timer.interval, 45000u);
  EXPECT_EQ(watch_.Table().size(), 2u);
  // A reply with no entry still completes the first scan.
  EXPECT_TRUE(watch_.BaselineDone());
  EXPECT_TRUE(window_.timer.enabled);
}

TEST_F(WatchCycleTest, RefreshTimeZeroScansOnceAndNeverTicks) {
  window_.refresh = "0";
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  watch_.Start();
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(window_.timer.interval, 0u);
  EXPECT_TRUE(window_.stopEnabled);
  EXPECT_FALSE(window_.queryEnabled);
}

struct TickInputCase {
  const char* name;
  std::string numbers;
  std::string refresh;
  const char* message;
  bool tickThrows;  // the re-read of the refresh time after the scan
};
void PrintTo(const TickInputCase& c, std::ostream* os) { *os << c.name; }

class WatchTickInputTest : public WatchCycleTest, public ::testing::WithParamInterface<TickInputCase> {};

TEST_P(WatchTickInputTest, StopsTheWatchBeforeTheMessage) {
  const TickInputCase& c = GetParam();
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  watch_.Start();
  const StatusTable tableBefore = watch_.Table();
  const Lines logBefore = Log();
  journal_.clear();

  window_.numbers = c.numbers;
  window_.refresh = c.refresh;
  watch_.Tick();
  // The timer is off before the box comes up, so no tick can re-enter; the
  // refresh time read again after the scan is an error of its own, shown
  // last.
  Lines expected{"stop off", "query on", "timer off"};
  if (!c.tickThrows) expected.push_back("interval " + std::to_string(StrToInt(c.refresh) * 1000));
  expected.push_back("message " + G(c.message));
  if (c.tickThrows) expected.push_back("error '" + c.refresh + "' is not a valid integer value");
  EXPECT_EQ(journal_, expected);
  EXPECT_EQ(window_.timer.interval, c.tickThrows ? 30000u : StrToInt(c.refresh) * 1000u);
  EXPECT_FALSE(watch_.BaselineDone());
  EXPECT_EQ(Log(), logBefore);
  EXPECT_EQ(watch_.Table().size(), tableBefore.size());
  EXPECT_EQ(Online(), Lines{"111"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchTickInputTest,
    ::testing::Values(TickInputCase{"NumbersEmptied", "", "60", "对不起,号码列表不能为空!", false},
                      TickInputCase{"RefreshNotANumber", "111,222", "abc", "[刷新时间]参数必须是有效数字!", true},
                      TickInputCase{"BothBad", "", "abc", "对不起,号码列表不能为空!", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchCycleTest, TickReReadsTheRefreshTime) {
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  watch_.Start();
  window_.refresh = "60";
  watch_.Tick();
  EXPECT_EQ(window_.timer.interval, 60000u);
  window_.refresh = "$10";
  watch_.Tick();
  EXPECT_EQ(window_.timer.interval, 16000u);
  EXPECT_TRUE(window_.timer.enabled);
}

TEST_F(WatchCycleTest, StopThenQueryReportsOnlyWhatChangedMeanwhileWithFirstWording) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), ScriptedReply::Ok("a=1;b=1;")});
  watch_.Start();
  watch_.Stop();
  EXPECT_FALSE(watch_.BaselineDone());
  EXPECT_FALSE(window_.timer.enabled);
  EXPECT_FALSE(window_.stopEnabled);
  EXPECT_TRUE(window_.queryEnabled);
  EXPECT_EQ(watch_.Table()[1].stateCode, "0");

  watch_.Start();
  EXPECT_EQ(Log(), (Lines{ChangeLine("111", "在线!"), ChangeLine("222", "离线"), ChangeLine("222", "在线!")}));
  EXPECT_TRUE(watch_.BaselineDone());
}

TEST_F(WatchCycleTest, RowsFollowPositionsWhenTheNumbersAreEdited) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), ScriptedReply::Ok("a=1;b=0;")});
  watch_.Start();
  // 333 takes 222's place: it is compared with the code seen for 222.
  window_.numbers = "111,333";
  watch_.Tick();
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_EQ(Offline(), Lines{"333"});
  EXPECT_EQ(watch_.Table()[1].number, "333");
}

}  // namespace
}  // namespace umbra
