#pragma once
// Drives umbrascope.exe from outside, as a user's hands and eyes would, for
// the Win32 window's tests under Wine: the program started in a folder of
// the test's own, its windows found by class, each control found under its
// parent by id (1000 + its place in the form table; never among all
// descendants, since a combo box's inner edit has an id too), texts set and
// read with WM_SETTEXT and WM_GETTEXT, buttons clicked with posted messages
// (a sent click on a button that opens a modal box would wait for the box),
// the program's message boxes read and answered. Every wait has a deadline.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "form/form_description.h"

namespace umbra::test {

using namespace std::chrono_literals;

// A path the test was handed (a Linux path under Wine: "/tmp/x" is "Z:\tmp\x").
std::wstring WindowsPath(const std::string& path);
// The environment variable's value; the test fails when it is not set.
std::string Required(const char* variable);

// Calls `done` until it says true or `limit` has passed; false then.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s);

class Program {
 public:
  // Starts `exe` in `folder`.
  Program(const std::wstring& exe, const std::wstring& folder);
  ~Program();  // ends it where it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD Id() const { return info_.dwProcessId; }
  // The top-level window of the class, visible or not; null after `limit`.
  HWND Window(const wchar_t* className, std::chrono::milliseconds limit = 30s) const;
  // The same, once it is shown; null after `limit`.
  HWND ShownWindow(const wchar_t* className, std::chrono::milliseconds limit = 30s) const;
  // A visible message box ("#32770") of the program; null after `limit`.
  HWND MessageBox(std::chrono::milliseconds limit = 20s) const;
  // Waits for the program's end; its exit status, or -1 after `limit`.
  int Exit(std::chrono::milliseconds limit = 30s);

 private:
  PROCESS_INFORMATION info_{};
};

// A round trip to another program's window: its answer, or a failure of
// the test and 0 when it gives none within five seconds.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The id of the control the form table names: 1000 + its place.
int IdOf(const ui::FormDescription& form, std::string_view name);

// A visible top-level window of any program whose class is `className` and
// whose title holds `titlePart`; null after `limit`.
HWND AnyWindow(const wchar_t* className, const std::wstring& titlePart, std::chrono::milliseconds limit = 20s);

// The control with `id` right under `parent`.
HWND Child(HWND parent, int id);
std::wstring ClassOf(HWND window);
std::wstring Text(HWND window);
void SetText(HWND window, const std::wstring& text);
// Posts a click to a button.
void Click(HWND button);
// A list box's lines.
std::vector<std::wstring> Lines(HWND list);
// A message box's text (its static text that is no icon).
std::wstring BoxText(HWND box);
// Answers a message box with its button `id` (IDOK, IDCANCEL...).
void Answer(HWND box, int id);
// The rectangle of `window` in its parent's client coordinates.
RECT PlaceInParent(HWND window);

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace umbra::test
