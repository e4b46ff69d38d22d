// The Win32 main window end to end against presence-sim (its address in
// UMBRASCOPE_ENDPOINT): Query with no numbers and its boxes, numbers typed
// and Query, the notice window and its thank-you box, the lists filled, a
// number's history file opened in Notepad (double-click, menu), Stop, the close with exit status
// 0 and Config.ini's GBK bytes; and the window answering all along while a
// watch of many numbers scans and writes.
// tests/win/window_tests.sh compares the history files this leaves with the
// Linux build's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "form/main_window_form.h"
#include "form/notice_window_form.h"
#include "tests/win/window_driver.h"

namespace umbra::test {
namespace {

const int kQQhaoma = IdOf(ui::MainWindowForm(), "QQhaoma");
const int kJiange = IdOf(ui::MainWindowForm(), "jiange");
const int kListBox1 = IdOf(ui::MainWindowForm(), "ListBox1");
const int kListBox2 = IdOf(ui::MainWindowForm(), "ListBox2");
const int kListBox3 = IdOf(ui::MainWindowForm(), "ListBox3");
const int kButton1 = IdOf(ui::MainWindowForm(), "Button1");
const int kButton2 = IdOf(ui::MainWindowForm(), "Button2");
const int kNoticeButton1 = IdOf(ui::NoticeWindowForm(), "Button1");

// Config.ini in GBK: [配置参数] QQ号码=, 刷新时间= and 查询地址=.
std::string Settings(const std::string& numbers, const std::string& refresh, const std::string& endpoint) {
  return "[\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD]\r\nQQ\xBA\xC5\xC2\xEB=" + numbers +
         "\r\n\xCB\xA2\xD0\xC2\xCA\xB1\xBC\xE4=" + refresh + "\r\n\xB2\xE9\xD1\xAF\xB5\xD8\xD6\xB7=" + endpoint +
         "\r\n";
}

std::string FileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

std::wstring Folder(const wchar_t* name) {
  const std::wstring folder = WindowsPath(Required("UMBRASCOPE_WORK")) + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Query: the notice window comes up modally; "我已点击" shows the thank-you
// box, whose OK closes both.
void QueryThroughTheNotice(Program& program, HWND main) {
  Click(Child(main, kButton1));
  HWND notice = program.Window(L"TForm3");
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(notice) != FALSE; })) << "the notice window did not come up";
  EXPECT_FALSE(IsWindowEnabled(main)) << "the notice window is modal";
  Click(Child(notice, kNoticeButton1));
  HWND thanks = program.MessageBox();
  ASSERT_NE(thanks, nullptr) << "no thank-you box";
  EXPECT_EQ(Utf8(BoxText(thanks)), "感谢您的使用，程序加载自动判断功能，");
  EXPECT_EQ(Utf8(Text(thanks)), "提示");
  EXPECT_EQ(GetWindow(thanks, GW_OWNER), notice);
  Answer(thanks, IDOK);
  // The main window is enabled again then, unless the watch's own message
  // box, owned by it, has come up in the meantime.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); })) << "the notice window stayed";
}

TEST(WatchWindow, QueriesListsStopsAndKeepsTheFieldsInConfigIni) {
  const std::string endpoint = Required("UMBRASCOPE_ENDPOINT");
  const std::wstring folder = Folder(L"watch");
  WriteFile(folder + L"\\Config.ini", Settings("", "30", endpoint));
  Program program(WindowsPath(Required("UMBRASCOPE_EXE")), folder);
  HWND main = program.ShownWindow(L"TForm1");
  ASSERT_NE(main, nullptr) << "the main window did not come up";
  EXPECT_EQ(Text(Child(main, kQQhaoma)), L"");
  EXPECT_EQ(Text(Child(main, kJiange)), L"30");

  // No numbers: the plain message box, under the program's title, owned by
  // the main window; the watch does not start.
  ASSERT_NO_FATAL_FAILURE(QueryThroughTheNotice(program, main));
  HWND refusal = program.MessageBox();
  ASSERT_NE(refusal, nullptr) << "no message for the empty numbers field";
  EXPECT_EQ(Utf8(Text(refusal)), "QQ2011Umbrascope");
  EXPECT_EQ(GetWindow(refusal, GW_OWNER), main);
  EXPECT_FALSE(BoxText(refusal).empty());
  Answer(refusal, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return program.MessageBox(0ms) == nullptr; }));
  EXPECT_FALSE(IsWindowEnabled(Child(main, kButton2)));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the main window stayed disabled";

  // The numbers typed: every one listed once, online or offline, each with
  // its change line in the event log, the last line of each list selected.
  const std::vector<std::wstring> numbers = {L"10001", L"10002", L"10003", L"10004", L"10005", L"10006"};
  SetText(Child(main, kQQhaoma), L"10001,10002,10003,10004,10005,10006");
  ASSERT_NO_FATAL_FAILURE(QueryThroughTheNotice(program, main));
  ASSERT_TRUE(WaitUntil([&] {
    return Lines(Child(main, kListBox1)).size() + Lines(Child(main, kListBox2)).size() == numbers.size() &&
           IsWindowEnabled(Child(main, kButton2));
  })) << "the lists were not filled";
  std::vector<std::wstring> listed = Lines(Child(main, kListBox1));
  const std::vector<std::wstring> offline = Lines(Child(main, kListBox2));
  listed.insert(listed.end(), offline.begin(), offline.end());
  EXPECT_EQ(std::set<std::wstring>(listed.begin(), listed.end()),
            std::set<std::wstring>(numbers.begin(), numbers.end()));
  const std::vector<std::wstring> events = Lines(Child(main, kListBox3));
  ASSERT_EQ(events.size(), numbers.size());
  for (const std::wstring& number : numbers) {
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [&](const std::wstring& line) {
                              const std::size_t at = line.find(L"-----" + number);
                              return at != std::wstring::npos &&
                                     (line.ends_with(number + L"在线!") || line.ends_with(number + L"离线"));
                            }),
              1)
        << Utf8(number);
  }
  EXPECT_EQ(Ask(Child(main, kListBox3), LB_GETCURSEL), static_cast<LRESULT>(events.size() - 1));
  EXPECT_FALSE(IsWindowEnabled(Child(main, kButton1)));

  // A double-click on a number opens its history file in Notepad.
  HWND online = Child(main, kListBox1);
  HWND list = Lines(online).empty() ? Child(main, kListBox2) : online;
  const std::wstring first = Lines(list).at(0);
  Ask(list, LB_SETCURSEL, 0);
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(list == online ? kListBox1 : kListBox2, LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
  HWND notepad = AnyWindow(L"Notepad", first + L".txt");
  EXPECT_NE(notepad, nullptr) << "no Notepad with " << Utf8(first) << ".txt";
  if (notepad != nullptr) {
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notepad); }));
  }

  // A right-click on the list's top line selects it and offers 历史记录…,
  // which opens that number's file.
  const LRESULT last = Ask(list, LB_GETCOUNT) - 1;
  ASSERT_GT(last, 0) << "a list of one line cannot show the selection move";
  // The last line selected, and in view: the top line is another one.
  Ask(list, LB_SETCURSEL, static_cast<WPARAM>(last));
  const auto top = static_cast<std::size_t>(Ask(list, LB_GETTOPINDEX));
  POINT at{6, 6};
  ClientToScreen(list, &at);
  PostMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
  HWND menu = program.ShownWindow(L"#32768", 10s);
  ASSERT_NE(menu, nullptr) << "no menu";
  EXPECT_EQ(static_cast<std::size_t>(Ask(list, LB_GETCURSEL)), top);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  const std::wstring topNumber = Lines(list).at(top);
  notepad = AnyWindow(L"Notepad", topNumber + L".txt");
  EXPECT_NE(notepad, nullptr) << "no Notepad with " << Utf8(topNumber) << ".txt from the menu";
  if (notepad != nullptr) PostMessageW(notepad, WM_CLOSE, 0, 0);

  Click(Child(main, kButton2));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Child(main, kButton1)) && !IsWindowEnabled(Child(main, kButton2)); }))
      << "Stop did not stop the watch";

  SetText(Child(main, kJiange), L"60");
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.Exit(), 0);
  EXPECT_EQ(FileBytes(folder + L"\\Config.ini"),
            Settings("10001,10002,10003,10004,10005,10006", "60", endpoint));
}

TEST(WatchWindow, IgnoreInTheNoticeWindowEndsTheProgramKeepingTheFields) {
  const std::string endpoint = Required("UMBRASCOPE_ENDPOINT");
  const std::wstring folder = Folder(L"ignore");
  WriteFile(folder + L"\\Config.ini", Settings("", "30", endpoint));
  Program program(WindowsPath(Required("UMBRASCOPE_EXE")), folder);
  HWND main = program.ShownWindow(L"TForm1");
  ASSERT_NE(main, nullptr);
  SetText(Child(main, kQQhaoma), L"10001,10002");
  // "使用说明" shows the notice window; its "忽略" says so in a box and
  // closes the main window, which ends the program.
  Click(Child(main, IdOf(ui::MainWindowForm(), "Button3")));
  HWND notice = program.ShownWindow(L"TForm3");
  ASSERT_NE(notice, nullptr);
  Click(Child(notice, IdOf(ui::NoticeWindowForm(), "Button2")));
  HWND box = program.MessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Utf8(BoxText(box)), "您没有点击广告");
  EXPECT_EQ(GetWindow(box, GW_OWNER), notice);
  Answer(box, IDOK);
  EXPECT_EQ(program.Exit(), 0);
  EXPECT_EQ(FileBytes(folder + L"\\Config.ini"), Settings("10001,10002", "30", endpoint));
}

// The numbers of the busy watch: 100, or UMBRASCOPE_BUSY_NUMBERS. Wine
// makes some hundred files a second on an idle machine, so the 2,000 of a
// large watch keep the first scan writing for tens of seconds: run that
// size by hand (README), the test command takes the smaller one.
int BusyNumbers() {
  const char* given = std::getenv("UMBRASCOPE_BUSY_NUMBERS");
  return given != nullptr ? std::atoi(given) : 100;
}

TEST(WatchWindow, AnswersWhileManyNumbersAreScannedAndWritten) {
  // presence-sim flips states every few seconds: each scan writes history
  // lines, and the first one a new file for every number.
  const std::string endpoint = Required("UMBRASCOPE_BUSY_ENDPOINT");
  const std::wstring folder = Folder(L"busy");
  std::string numbers;
  for (int n = 20001; n < 20001 + BusyNumbers(); ++n) numbers += (numbers.empty() ? "" : ",") + std::to_string(n);
  WriteFile(folder + L"\\Config.ini", Settings(numbers, "1", endpoint));
  Program program(WindowsPath(Required("UMBRASCOPE_EXE")), folder);
  HWND main = program.ShownWindow(L"TForm1");
  ASSERT_NE(main, nullptr);
  ASSERT_NO_FATAL_FAILURE(QueryThroughTheNotice(program, main));

  // WM_NULL round trips every 10 ms until two scans after the first have
  // added lines to the event log.
  const auto started = std::chrono::steady_clock::now();
  std::chrono::milliseconds longest{0};
  long pings = 0;
  long late = 0;
  std::size_t firstEvents = 0;
  std::size_t eventGrowths = 0;
  std::size_t lastEvents = 0;
  while (eventGrowths < 2 && std::chrono::steady_clock::now() - started < 120s) {
    const auto sent = std::chrono::steady_clock::now();
    DWORD_PTR result = 0;
    ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result), 0)
        << "the window did not answer for 5 s";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    longest = std::max(longest, took);
    ++pings;
    if (took > 100ms) ++late;
    if (pings % 50 == 0) {
      const auto count = static_cast<std::size_t>(Ask(Child(main, kListBox3), LB_GETCOUNT));
      if (firstEvents == 0) firstEvents = count;
      if (count > lastEvents && lastEvents != 0) ++eventGrowths;
      lastEvents = count;
    }
    Sleep(10);
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d numbers, %lld s: %ld round trips, longest %lld ms, %ld over 100 ms; event log %zu -> %zu lines\n",
              BusyNumbers(), static_cast<long long>(seconds), pings, static_cast<long long>(longest.count()), late, firstEvents,
              lastEvents);
  // Wine's server serves the scan's file calls and the window's messages one
  // at a time: a round trip may wait behind some of them, never behind a scan.
  EXPECT_LT(longest, 2000ms) << "the window stopped answering";
  // The refresh timer is not starved: scans go on, and their lines come.
  EXPECT_GE(eventGrowths, 2u);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.Exit(60s), 0);
}

}  // namespace
}  // namespace umbra::test
