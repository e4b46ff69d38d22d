// The Win32 windows against the form tables they are made from: every
// control of the three windows under its parent, of its kind, at its place
// and size, with its caption and state; the windows' captions and
// client sizes; and the order Tab takes through each window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "form/main_window_form.h"
#include "form/notice_window_form.h"
#include "form/web_client_window_form.h"
#include "tests/win/window_driver.h"

namespace umbra::test {
namespace {

using ui::ControlKind;

constexpr int kFirstId = 1000;

const wchar_t* ClassFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return L"Static";
    case ControlKind::Edit: return L"Edit";
    case ControlKind::ComboBox: return L"ComboBox";
    case ControlKind::ListBox: return L"ListBox";
    case ControlKind::GroupBox: return L"UmbrascopeGroupBox";
    case ControlKind::WebBrowser: return L"UmbrascopeWebBrowser";
    default: return L"Button";
  }
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::GroupBox && kind != ControlKind::WebBrowser;
}

bool SameClass(const std::wstring& actual, const wchar_t* expected) {
  return CompareStringOrdinal(actual.c_str(), -1, expected, -1, TRUE) == CSTR_EQUAL;
}

class FormTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string work = Required("UMBRASCOPE_WORK");
    const std::wstring folder = WindowsPath(work) + L"\\forms";
    CreateDirectoryW(folder.c_str(), nullptr);
    const auto started = std::chrono::steady_clock::now();
    program_ = new Program(WindowsPath(Required("UMBRASCOPE_EXE")), folder);
    if (program_->ShownWindow(L"TForm1") != nullptr) {
      const auto took = std::chrono::steady_clock::now() - started;
      std::printf("the main window was shown %lld ms after the start\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
  }
  static void TearDownTestSuite() {
    if (HWND main = program_->Window(L"TForm1", 1s)) PostMessageW(main, WM_CLOSE, 0, 0);
    program_->Exit(10s);
    delete program_;
  }

  // The form's window and each of its controls by name, every one found
  // under the parent the table names.
  static std::map<std::string, HWND> Controls(const ui::FormDescription& form, HWND window) {
    std::map<std::string, HWND> found;
    for (std::size_t place = 0; place < form.controls.size(); ++place) {
      const ui::ControlDescription& control = form.controls[place];
      HWND parent = control.parent == nullptr ? window : found[control.parent];
      found[control.name] = parent == nullptr ? nullptr : Child(parent, kFirstId + static_cast<int>(place));
    }
    return found;
  }

  static Program* program_;
};

Program* FormTables::program_ = nullptr;

const ui::FormDescription& (*const kForms[])() = {ui::MainWindowForm, ui::NoticeWindowForm, ui::WebClientWindowForm};

TEST_F(FormTables, EachControlStandsUnderItsParentAsItsTableSays) {
  for (const auto formOf : kForms) {
    const ui::FormDescription& form = formOf();
    SCOPED_TRACE(form.name);
    HWND window = program_->Window(Wide(std::string("T") + form.name).c_str());
    ASSERT_NE(window, nullptr) << "no window of the class T" << form.name;
    EXPECT_EQ(Utf8(Text(window)), form.caption);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, form.clientWidth);
    EXPECT_EQ(client.bottom, form.clientHeight);

    const std::map<std::string, HWND> controls = Controls(form, window);
    for (const ui::ControlDescription& control : form.controls) {
      SCOPED_TRACE(control.name);
      HWND handle = controls.at(control.name);
      ASSERT_NE(handle, nullptr) << "not under " << (control.parent ? control.parent : "the window");
      EXPECT_TRUE(SameClass(ClassOf(handle), ClassFor(control.kind))) << Utf8(ClassOf(handle));
      const RECT place = PlaceInParent(handle);
      EXPECT_EQ(place.left, control.left);
      EXPECT_EQ(place.top, control.top);
      // Filled by its parent, the browser of the web-client window has the
      // window's size, which is the table's.
      EXPECT_EQ(place.right - place.left, control.width);
      EXPECT_EQ(place.bottom - place.top, control.height) << "(a combo box: its closed height)";
      EXPECT_EQ(IsWindowEnabled(handle) != FALSE, control.enabled);
      switch (control.kind) {
        case ControlKind::GroupBox: {
          // The frame inside the container carries the caption.
          HWND frame = Child(handle, -1);
          ASSERT_NE(frame, nullptr);
          EXPECT_EQ(Utf8(Text(frame)), control.caption);
          break;
        }
        case ControlKind::WebBrowser:
          break;
        case ControlKind::ComboBox:
          break;  // Config.ini's refresh time
        case ControlKind::Edit:
          // The numbers field shows Config.ini's numbers.
          if (std::string_view(control.name) != "QQhaoma") {
            EXPECT_EQ(Utf8(Text(handle)), control.caption);
          }
          break;
        default:
          EXPECT_EQ(Utf8(Text(handle)), control.caption);
      }
    }
  }
}

// The controls Tab reaches, in the order it reaches them: a window's
// children from the top of their stack down, a box's controls where the
// box stands.
void CollectTabStops(HWND parent, const ui::FormDescription& form, std::vector<std::string>& stops) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const int place = GetDlgCtrlID(child) - kFirstId;
    if (place < 0 || place >= static_cast<int>(form.controls.size())) continue;
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0) stops.push_back(form.controls[place].name);
    if ((GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0) CollectTabStops(child, form, stops);
  }
}

TEST_F(FormTables, TabGoesThroughEachWindowInTheTablesOrder) {
  for (const auto formOf : kForms) {
    const ui::FormDescription& form = formOf();
    SCOPED_TRACE(form.name);
    HWND window = program_->Window(Wide(std::string("T") + form.name).c_str());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> expected;
    for (const char* name : form.tabOrder) {
      for (const ui::ControlDescription& control : form.controls) {
        if (std::string_view(control.name) == name && TakesFocus(control.kind)) expected.push_back(name);
      }
    }
    std::vector<std::string> actual;
    CollectTabStops(window, form, actual);
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace
}  // namespace umbra::test
