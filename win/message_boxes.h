#pragma once
// The message boxes the windows show: the system's own, owned by the
// window that asks, so they are modal to it.

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace umbra::win {

// The plain message box: the text (GBK), the application's title, no icon,
// one OK button.
void ShowPlainMessage(HWND owner, std::string_view textGbk);

// A fixed notice with its caption and style (MB_*), as the form's handlers
// show them; the answer is not looked at.
void ShowNotice(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);

// The error box for an error (GBK text), under the application's title: the
// message, with a full stop added when it is not empty and its last byte
// sorts after "." (so one ending in ")" or "." gets none).
void ShowErrorBox(HWND owner, std::string_view messageGbk);

// Runs a handler; an error that escapes it is shown in the error box, and
// the program goes on with the next message. The window's own errors carry
// UTF-8 texts, the watch's GBK: both are shown as text.
void ShowEscapedError(HWND owner, const std::exception& error);
template <class Handler>
void RunHandler(HWND owner, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowEscapedError(owner, error);
  }
}

}  // namespace umbra::win
