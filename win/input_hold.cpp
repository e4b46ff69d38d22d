#include "win/input_hold.h"

namespace umbra::win {
namespace {

bool IsHeldInput(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE;
}

}  // namespace

bool InputHold::Take(const MSG& message) {
  if (!holding_ || !IsHeldInput(message.message)) return false;
  held_.push_back(message);
  return true;
}

void InputHold::Repost() {
  std::vector<MSG> held;
  held.swap(held_);
  if (held.empty()) return;
  for (const MSG& message : held) PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
  // Behind the last of them: the input has all been handled once this
  // comes.
  reposting_ = true;
  PostMessageW(owner_, doneMessage_, 0, 0);
}

}  // namespace umbra::win
