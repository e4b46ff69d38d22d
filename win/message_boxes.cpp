#include "win/message_boxes.h"

#include "form/application_title.h"
#include "win/wide_text.h"

namespace umbra::win {
namespace {

std::wstring Title() { return Wide(ui::kApplicationTitle); }

std::wstring ErrorText(std::wstring text, char last) {
  if (last > '.') text += L'.';
  return text;
}

// Whether `text` is UTF-8 throughout; the error texts of Windows' calls
// are, the watch's are GBK.
bool IsUtf8(std::string_view text) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                             0) > 0;
}

}  // namespace

void ShowPlainMessage(HWND owner, std::string_view textGbk) {
  MessageBoxW(owner, WideFromGbk(textGbk).c_str(), Title().c_str(), MB_OK);
}

void ShowNotice(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
  MessageBoxW(owner, text, caption, style);
}

void ShowErrorBox(HWND owner, std::string_view messageGbk) {
  const std::wstring text = messageGbk.empty() ? std::wstring() : ErrorText(WideFromGbk(messageGbk), messageGbk.back());
  MessageBoxW(owner, text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

void ShowEscapedError(HWND owner, const std::exception& error) {
  const std::string_view message = error.what();
  if (message.empty() || !IsUtf8(message)) {
    ShowErrorBox(owner, message);
    return;
  }
  const std::wstring text = ErrorText(Wide(message), message.back());
  MessageBoxW(owner, text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace umbra::win
