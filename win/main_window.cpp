#include "win/main_window.h"

#include <shellapi.h>

#include <algorithm>

#include "form/main_window_form.h"
#include "form/web_services.h"
#include "history/history_file.h"
#include "settings/settings.h"
#include "win/advert_page.h"
#include "win/message_boxes.h"
#include "win/web_browser_host.h"
#include "win/wide_text.h"

namespace umbra::win {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr UINT kInputHandedOn = WM_APP + 2;
constexpr UINT kTrayIconEvent = WM_APP + 3;
constexpr UINT kLoadPages = WM_APP + 4;
constexpr UINT kHistoryMenuEntry = 1;
constexpr UINT kShowMainWindowEntry = 2;
constexpr UINT kQuitEntry = 3;
// A report is drawn in slices this long, so the window answers in between.
constexpr ULONGLONG kSliceMs = 20;

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// The three lists with the bytes of each line, and how far a report's
// drawing has come.
struct MainWindow::Lists {
  enum class Step { Online, Offline, Events, Done };
  struct Box {
    HWND handle;
    std::deque<std::string> numbers;  // a number list's lines, as GBK
    int widest = 0;
  };
  Box online;
  Box offline;
  Box events;
  Step step = Step::Done;
  std::size_t next = 0;
};

MainWindow::MainWindow() : FormWindow(ui::MainWindowForm()) {
  Create();
  timer_ = std::make_unique<RefreshTimer>(Handle());
  hold_ = std::make_unique<InputHold>(Handle(), kInputHandedOn);
  lists_ = std::make_unique<Lists>();
  lists_->online.handle = Control("ListBox1");
  lists_->offline.handle = Control("ListBox2");
  lists_->events.handle = Control("ListBox3");
  // FormCreate: the refresh-time box's choices, then Config.ini's fields.
  HWND refresh = Control("jiange");
  for (const std::string& choice : settings::RefreshChoices()) {
    SendMessageW(refresh, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(choice).c_str()));
  }
  ShowFields(stored_.Loaded());
  notice_ = std::make_unique<NoticeWindow>(Handle(), [this] { CloseProgram(); });
  webClient_ = std::make_unique<WebClientWindow>();
  tray_ = std::make_unique<TrayIcon>(Handle(), kTrayIconEvent);
  WatchRunner::Window& drawing = *this;
  runner_ = std::make_unique<WatchRunner>(drawing, clock_, http_, stored_.Endpoint());
}

MainWindow::~MainWindow() {
  if (runner_) runner_->Quit();
  runner_.reset();
}

void MainWindow::Show(int how) {
  ShowWindow(Handle(), how);
  UpdateWindow(Handle());
  // The pages load once the window stands: the browser controls take their
  // time to start, and the window must not wait for them.
  PostMessageW(Handle(), kLoadPages, 0, 0);
}

void MainWindow::LoadPages() {
  if (std::exchange(pagesLoaded_, true)) return;
  RunHandler(Handle(), [this] { Browser("WebBrowser2").Navigate(AdvertPageAddress()); });
  notice_->LoadPage();
  webClient_->LoadPage();
}

void MainWindow::ShowFields(const WatchFields& fields) {
  SetWindowTextW(Control("QQhaoma"), WideFromGbk(fields.numbers).c_str());
  // The stored text with no choice selected.
  HWND refresh = Control("jiange");
  SendMessageW(refresh, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetWindowTextW(refresh, WideFromGbk(fields.refresh).c_str());
}

WatchFields MainWindow::Fields() {
  return {GbkFromWide(TextOf(Control("QQhaoma"))), GbkFromWide(TextOf(Control("jiange")))};
}

std::optional<LRESULT> MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam != 0) {
        const std::string_view name = NameOf(LOWORD(wParam));
        if (!name.empty()) RunHandler(Handle(), [&] { Command(name, HIWORD(wParam)); });
      }
      return 0;
    case WM_TIMER:
      // ScanUpDateTimer: a scan with the fields as they stand now.
      if (wParam == kRefreshTimerId && runner_) runner_->Tick();
      return 0;
    case WM_CONTEXTMENU: {
      HWND list = reinterpret_cast<HWND>(wParam);
      if (list == lists_->online.handle || list == lists_->offline.handle) {
        ShowHistoryMenu(list, lParam);
        return 0;
      }
      return std::nullopt;
    }
    case kRunTasks:
      RunTasks();
      return 0;
    case kInputHandedOn:
      hold_->HandedOn();
      if (runner_) runner_->InputHandedOn();
      return 0;
    case kLoadPages:
      LoadPages();
      return 0;
    case kTrayIconEvent:
      if (LOWORD(lParam) == WM_LBUTTONUP) {
        ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(Handle());
      } else if (LOWORD(lParam) == WM_RBUTTONUP) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kShowMainWindowEntry, L"显示主窗口");
        AppendMenuW(menu, MF_STRING, kQuitEntry, L"退出");
        POINT at;
        GetCursorPos(&at);
        SetForegroundWindow(Handle());
        const UINT chosen = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr));
        DestroyMenu(menu);
        if (chosen == kShowMainWindowEntry) {
          ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
          SetForegroundWindow(Handle());
        } else if (chosen == kQuitEntry) {
          CloseProgram();
        }
      }
      return 0;
    case WM_CLOSE:
      CloseProgram();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      if (message == RegisterWindowMessageW(L"TaskbarCreated") && tray_) tray_->Add();
      return std::nullopt;
  }
}

void MainWindow::Command(std::string_view control, int notification) {
  if (notification == LBN_DBLCLK) {
    // ListBox1DblClick, ListBox2DblClick; the event log's does nothing.
    if (control == "ListBox1") OpenHistoryFile(lists_->online.handle);
    if (control == "ListBox2") OpenHistoryFile(lists_->offline.handle);
    return;
  }
  if (notification != BN_CLICKED) return;
  // Button4 and XPButton1 do nothing.
  if (control == "Button1") {
    Query();
  } else if (control == "Button2") {
    runner_->Stop();
  } else if (control == "Button3") {
    notice_->ShowModal();
  } else if (control == "XPButton2") {
    // "登陆3GQQ" opens its page in WebBrowser1, the other pages in WebBrowser3.
    Browser("WebBrowser1").Navigate(WideFromGbk(ui::PageAddress(ui::WebPage::MobileLogin, {})));
  } else if (control == "XPButton3") {
    OpenNumberPage("WebBrowser3", static_cast<int>(ui::WebPage::AvatarShow));
  } else if (control == "XPButton4") {
    OpenNumberPage("WebBrowser3", static_cast<int>(ui::WebPage::QuestionProfile));
  } else if (control == "XPButton5") {
    OpenNumberPage("WebBrowser3", static_cast<int>(ui::WebPage::PersonalSpace));
  } else if (control == "XPButton6") {
    OpenNumberPage("WebBrowser3", static_cast<int>(ui::WebPage::QuestionAlbum));
  } else if (control == "XPButton7") {
    ShowNotice(Handle(), L"是否好用功能暂时不可以用", L"友情提醒", MB_ICONQUESTION | MB_OK);
  } else if (control == "XPButton8") {
    webClient_->Show();
  } else if (control == "XPButton9") {
    Browser("WebBrowser3").Navigate(WideFromGbk(ui::PageAddress(ui::WebPage::FriendServices, {})));
  } else if (control == "BitBtn1" || control == "BitBtn2") {
    ShowNotice(Handle(), L"请先点击上面图片。。。。", L"提示", MB_RETRYCANCEL);
  }
}

void MainWindow::OpenNumberPage(const char* browser, int page) {
  // Nothing is checked or trimmed: the service answers for whatever the
  // field holds, the initial text included.
  const std::string number = GbkFromWide(TextOf(Control("Edit1")));
  Browser(browser).Navigate(WideFromGbk(ui::PageAddress(static_cast<ui::WebPage>(page), number)));
}

void MainWindow::Query() {
  notice_->ShowModal();
  // "忽略" has closed the program by now: no watch starts for a window
  // nobody sees any more.
  if (closed_) return;
  runner_->Start(Fields());
}

void MainWindow::CloseProgram() {
  if (std::exchange(closed_, true)) return;
  const WatchFields fields = Fields();
  // Gone from the screen at once: a scan's history lines under way are
  // each finished before the program ends, which on a slow disk takes a
  // while, and nobody should look at a window that no longer answers.
  ShowWindow(Handle(), SW_HIDE);
  ShowWindow(webClient_->Handle(), SW_HIDE);
  tray_.reset();
  // The watch goes first: a scan still out is given up, so the program
  // ends now rather than when the endpoint answers.
  drawing_.reset();
  runner_->Quit();
  timer_->SetEnabled(false);
  // A quit waits for nobody: a Config.ini that cannot be written is said
  // to a debugger, and the window closes all the same.
  if (const std::optional<std::string> problem = stored_.Save(fields)) {
    OutputDebugStringW(WideFromGbk(*problem).c_str());
  }
  DestroyWindow(Handle());
}

void MainWindow::Post(std::function<void()> task) {
  {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  PostMessageW(Handle(), kRunTasks, 0, 0);
}

void MainWindow::RunTasks() {
  std::function<void()> task;
  {
    std::lock_guard lock(tasksMutex_);
    if (tasks_.empty()) return;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  if (!closed_) RunHandler(Handle(), task);
}

void MainWindow::ScanOut() {
  scanOut_ = true;
  hold_->Begin();
  SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
}

void MainWindow::ScanIn(bool handOnInput) {
  if (!std::exchange(scanOut_, false)) return;
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  hold_->End();
  if (handOnInput) {
    hold_->Repost();
  } else {
    hold_->Drop();
  }
}

void MainWindow::Draw(std::shared_ptr<const WatchReport> report) {
  drawing_ = std::move(report);
  lists_->step = drawing_->lists ? Lists::Step::Online : Lists::Step::Events;
  lists_->next = 0;
  // The scan empties both lists as soon as its reply has come, before
  // either gets a line.
  if (drawing_->lists) {
    for (Lists::Box* box : {&lists_->online, &lists_->offline}) {
      SendMessageW(box->handle, LB_RESETCONTENT, 0, 0);
      box->numbers.clear();
      box->widest = 0;
      SendMessageW(box->handle, LB_SETHORIZONTALEXTENT, 0, 0);
    }
  }
  ContinueDrawing();
}

void MainWindow::ContinueDrawing() {
  if (!drawing_ || closed_) return;
  // Thousands of numbers make thousands of lines; drawn in one go they
  // would keep the window from answering. Input stays held between slices.
  const ULONGLONG sliceEnd = GetTickCount64() + kSliceMs;
  const WatchReport& report = *drawing_;
  while (lists_->step != Lists::Step::Done) {
    Lists::Box& box = lists_->step == Lists::Step::Online    ? lists_->online
                      : lists_->step == Lists::Step::Offline ? lists_->offline
                                                             : lists_->events;
    const std::size_t count = lists_->step == Lists::Step::Online    ? report.lists->online.size()
                              : lists_->step == Lists::Step::Offline ? report.lists->offline.size()
                                                                     : report.events.size();
    if (lists_->next < count) {
      SendMessageW(box.handle, WM_SETREDRAW, FALSE, 0);
      HDC dc = GetDC(box.handle);
      HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box.handle, WM_GETFONT, 0, 0)));
      while (lists_->next < count && GetTickCount64() < sliceEnd) {
        const std::size_t i = lists_->next++;
        const std::string_view line = lists_->step == Lists::Step::Online    ? report.lists->online[i]
                                      : lists_->step == Lists::Step::Offline ? report.lists->offline[i]
                                                                             : report.events[i].Text();
        const std::wstring shown = WideFromGbk(line);
        SendMessageW(box.handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        if (lists_->step != Lists::Step::Events) box.numbers.emplace_back(line);
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        box.widest = std::max(box.widest, static_cast<int>(size.cx) + 6);
      }
      SelectObject(dc, oldFont);
      ReleaseDC(box.handle, dc);
      if (lists_->step == Lists::Step::Events) {
        // A window left watching for months keeps only the newest lines.
        const LRESULT lines = SendMessageW(box.handle, LB_GETCOUNT, 0, 0);
        for (LRESULT extra = lines - kEventLogLines; extra > 0; --extra) {
          SendMessageW(box.handle, LB_DELETESTRING, 0, 0);
        }
      }
      // Each line is selected as it comes, so the last one stays selected.
      const LRESULT lines = SendMessageW(box.handle, LB_GETCOUNT, 0, 0);
      SendMessageW(box.handle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(box.widest), 0);
      SendMessageW(box.handle, LB_SETCURSEL, static_cast<WPARAM>(lines - 1), 0);
      SendMessageW(box.handle, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(box.handle, nullptr, TRUE);
      if (lists_->next < count) {
        Post([this] { ContinueDrawing(); });
        return;
      }
    }
    lists_->step = static_cast<Lists::Step>(static_cast<int>(lists_->step) + 1);
    lists_->next = 0;
  }
  EnableWindow(Control("Button1"), report.queryEnabled);
  EnableWindow(Control("Button2"), report.stopEnabled);
  FinishDrawing();
}

void MainWindow::FinishDrawing() {
  const std::shared_ptr<const WatchReport> report = std::exchange(drawing_, nullptr);
  timer_->Follow(report->timer);
  UpdateTray(report);
  if (report->message) ShowWatchMessage(*report->message);
  // A close from the message box's loop has ended the watch.
  if (closed_) return;
  // The tick's conversion error comes after everything else, as it did
  // when it escaped the tick handler.
  if (report->error) ShowErrorBox(Handle(), *report->error);
  if (closed_) return;
  runner_->Drawn();
}

void MainWindow::ShowWatchMessage(const std::string& textGbk) {
  // The box takes the user's input; what was held before it waits on.
  const bool holding = scanOut_;
  if (holding) hold_->End();
  ShowPlainMessage(Handle(), textGbk);
  if (holding && !closed_) hold_->Begin();
}

void MainWindow::UpdateTray(const std::shared_ptr<const WatchReport>& report) {
  if (!tray_) return;
  if (report->lists) {
    lastListing_ = report;
    lastFailureAt_.clear();
  }
  for (const EventLine& event : report->events) {
    if (event.kind() == EventLine::Kind::Failure) lastFailureAt_ = std::string(event.DateTimeText());
  }
  if (report->lists || report->Failed()) {
    tray_->SetToolTip(TrayToolTip(lastListing_ ? &*lastListing_->lists : nullptr, lastFailureAt_));
  }
}

void MainWindow::ShowHistoryMenu(HWND list, LPARAM at) {
  POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at != -1) {
    // The number under the pointer is the one the menu is for.
    POINT client = screen;
    ScreenToClient(list, &client);
    const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    if (HIWORD(hit) != 0) return;
    SendMessageW(list, LB_SETCURSEL, LOWORD(hit), 0);
  } else {
    RECT rect;
    GetWindowRect(list, &rect);
    screen = {rect.left, rect.top};
  }
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) < 0) return;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kHistoryMenuEntry, L"历史记录…");
  const UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, Handle(), nullptr));
  DestroyMenu(menu);
  if (chosen == kHistoryMenuEntry) RunHandler(Handle(), [&] { OpenHistoryFile(list); });
}

void MainWindow::OpenHistoryFile(HWND list) {
  // A double-click with no line selected has no number to open.
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const auto& numbers = list == lists_->online.handle ? lists_->online.numbers : lists_->offline.numbers;
  if (selected < 0 || static_cast<std::size_t>(selected) >= numbers.size()) return;
  // The file is handed to Notepad by its name in the working directory,
  // quoted, since a number may hold blanks; a file that does not exist yet
  // is Notepad's matter.
  const std::wstring file = L"\"" + Wide(HistoryFilePath(numbers[static_cast<std::size_t>(selected)])) + L"\"";
  ShellExecuteW(Handle(), L"open", L"notepad.exe", file.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace umbra::win
