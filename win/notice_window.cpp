#include "win/notice_window.h"

#include "form/notice_window_form.h"
#include "win/advert_page.h"
#include "win/message_boxes.h"
#include "win/web_browser_host.h"

namespace umbra::win {

NoticeWindow::NoticeWindow(HWND owner, std::function<void()> closeProgram)
    : FormWindow(ui::NoticeWindowForm()), owner_(owner), closeProgram_(std::move(closeProgram)) {
  Create(owner);
}

void NoticeWindow::LoadPage() {
  RunHandler(Handle(), [this] { Browser("WebBrowser1").Navigate(AdvertPageAddress()); });
}

void NoticeWindow::ShowModal() {
  if (shown_) return;
  shown_ = true;
  EnableWindow(owner_, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  SetFocus(Control("Button1"));
  MSG message;
  while (shown_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program ends: the main loop must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    if (!IsDialogMessageW(Handle(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  shown_ = false;
  if (IsWindow(owner_)) {
    EnableWindow(owner_, TRUE);
    SetForegroundWindow(owner_);
  }
  ShowWindow(Handle(), SW_HIDE);
}

std::optional<LRESULT> NoticeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_CLOSE) {
    shown_ = false;
    return 0;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return std::nullopt;
  const std::string_view name = NameOf(LOWORD(wParam));
  if (name == "Button1") {
    ShowNotice(Handle(), L"感谢您的使用，程序加载自动判断功能，", L"提示", MB_ICONQUESTION | MB_OK);
    shown_ = false;
  } else if (name == "Button2") {
    ShowNotice(Handle(), L"您没有点击广告", L"提示", MB_ICONHAND | MB_OK);
    shown_ = false;
    closeProgram_();
  }
  return 0;
}

}  // namespace umbra::win
