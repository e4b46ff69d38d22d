#include "tests/win/window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "base/wide_text_win.h"

namespace umbra::test {
namespace {

struct Search {
  DWORD process;
  const wchar_t* className;
  bool visibleOnly;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search.process) return TRUE;
  if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
  if (ClassOf(window) != search.className) return TRUE;
  search.found = window;
  return FALSE;
}

HWND FindTopLevel(DWORD process, const wchar_t* className, bool visibleOnly) {
  Search search{process, className, visibleOnly};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::wstring Wide(const std::string& utf8) { return os::Utf8ToWide(utf8); }

std::string Utf8(const std::wstring& wide) { return os::WideToUtf8(wide); }

std::wstring WindowsPath(const std::string& path) {
  std::wstring wide = Wide(path);
  if (!wide.empty() && wide.front() == L'/') wide = L"Z:" + wide;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

std::string Required(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << variable << " is not set (tests/win/window_tests.sh sets it)";
    return {};
  }
  return value;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

Program::Program(const std::wstring& exe, const std::wstring& folder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &info_)) {
    ADD_FAILURE() << "cannot start " << Utf8(exe) << ": error " << GetLastError();
  }
}

Program::~Program() {
  if (info_.hProcess == nullptr) return;
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 10000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND Program::Window(const wchar_t* className, std::chrono::milliseconds limit) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(Id(), className, false)) != nullptr; }, limit);
  return found;
}

HWND Program::ShownWindow(const wchar_t* className, std::chrono::milliseconds limit) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(Id(), className, true)) != nullptr; }, limit);
  return found;
}

HWND Program::MessageBox(std::chrono::milliseconds limit) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(Id(), L"#32770", true)) != nullptr; }, limit);
  return found;
}

int Program::Exit(std::chrono::milliseconds limit) {
  if (info_.hProcess == nullptr) return -1;
  if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return -1;
  DWORD status = 0;
  GetExitCodeProcess(info_.hProcess, &status);
  return static_cast<int>(status);
}

HWND AnyWindow(const wchar_t* className, const std::wstring& titlePart, std::chrono::milliseconds limit) {
  struct Wanted {
    const wchar_t* className;
    const std::wstring* titlePart;
    HWND found;
  } wanted{className, &titlePart, nullptr};
  const auto visit = [](HWND window, LPARAM lParam) -> BOOL {
    auto& wanted = *reinterpret_cast<Wanted*>(lParam);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (!IsWindowVisible(window) || ClassOf(window) != wanted.className ||
        std::wstring(title).find(*wanted.titlePart) == std::wstring::npos) {
      return TRUE;
    }
    wanted.found = window;
    return FALSE;
  };
  WaitUntil([&] {
    EnumWindows(visit, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found != nullptr;
  }, limit);
  return wanted.found;
}

LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result) == 0) {
    ADD_FAILURE() << "window " << window << " did not answer message " << message;
    return 0;
  }
  return static_cast<LRESULT>(result);
}

int IdOf(const ui::FormDescription& form, std::string_view name) {
  for (std::size_t place = 0; place < form.controls.size(); ++place) {
    if (form.controls[place].name == name) return 1000 + static_cast<int>(place);
  }
  ADD_FAILURE() << "no control " << name << " in " << form.name;
  return 0;
}

HWND Child(HWND parent, int id) {
  // GetDlgItem looks at the window's own children alone.
  return GetDlgItem(parent, id);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring Text(HWND window) {
  const auto length = static_cast<std::size_t>(Ask(window, WM_GETTEXTLENGTH));
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<std::size_t>(
      Ask(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
  text.resize(copied);
  return text;
}

void SetText(HWND window, const std::wstring& text) {
  Ask(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

std::vector<std::wstring> Lines(HWND list) {
  std::vector<std::wstring> lines;
  const LRESULT count = Ask(list, LB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring line(static_cast<std::size_t>(Ask(list, LB_GETTEXTLEN, static_cast<WPARAM>(i))) + 1, L'\0');
    line.resize(static_cast<std::size_t>(
        Ask(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()))));
    lines.push_back(line);
  }
  return lines;
}

std::wstring BoxText(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) != L"Static" && ClassOf(child) != L"STATIC") continue;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    const std::wstring shown = Text(child);
    if (!shown.empty()) text = shown;
  }
  return text;
}

void Answer(HWND box, int id) {
  HWND button = GetDlgItem(box, id);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

RECT PlaceInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace umbra::test
