#include "win/web_client_window.h"

#include "form/web_client_window_form.h"
#include "form/web_services.h"
#include "win/message_boxes.h"
#include "win/web_browser_host.h"
#include "win/wide_text.h"

namespace umbra::win {

WebClientWindow::WebClientWindow() : FormWindow(ui::WebClientWindowForm()) { Create(); }

void WebClientWindow::LoadPage() {
  RunHandler(Handle(), [this] {
    Browser("WebBrowser1").Navigate(WideFromGbk(ui::PageAddress(ui::WebPage::WebClientStart, {})));
  });
}

void WebClientWindow::Show() {
  ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(Handle());
}

std::optional<LRESULT> WebClientWindow::OnMessage(UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Hidden, not destroyed: the page and a login made in it stay.
      ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_SIZE:
      // The browser fills the window.
      if (HWND browser = GetDlgItem(Handle(), ControlId("WebBrowser1"))) {
        MoveWindow(browser, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      }
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace umbra::win
