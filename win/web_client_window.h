#pragma once
// The web-client window TForm4: the messenger's web client in a browser
// filling the window. Made hidden at start, its page loading at once;
// "网页QQ" shows it, and closing it only hides it, the page kept.

#include "win/form_window.h"

namespace umbra::win {

class WebClientWindow final : public FormWindow {
 public:
  WebClientWindow();

  // Starts loading the web client; once, after the main window was first
  // shown.
  void LoadPage();
  void Show();

 private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace umbra::win
