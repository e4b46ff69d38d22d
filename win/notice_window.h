#pragma once
// The notice window TForm3: the advertising page cut out, a red line asking
// for clicks, "我已点击" and "忽略". Shown modally before every start and by
// "使用说明"; "忽略" ends the program.

#include <functional>

#include "win/form_window.h"

namespace umbra::win {

class NoticeWindow final : public FormWindow {
 public:
  // `owner` is the main window; `closeProgram` closes it, as "忽略" does.
  NoticeWindow(HWND owner, std::function<void()> closeProgram);

  // Starts loading its page; once, after the main window was first shown.
  void LoadPage();
  // Shows the window modally: the owner is disabled and the window's own
  // loop runs until one of its buttons closes it, or the program ends.
  void ShowModal();

 private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND owner_;
  std::function<void()> closeProgram_;
  bool shown_ = false;
};

}  // namespace umbra::win
