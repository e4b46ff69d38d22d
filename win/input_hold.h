#pragma once
// The user's input while a scan is out: keys and mouse buttons that reach
// the program's windows wait here, and are handed on in the order they came
// once the scan's report stands, so a click never meets a window half
// drawn. The pointer's moves pass, so the window still shows where it is,
// and so does all that reaches a window's frame: moving it, and a close
// from its title bar, which gives the scan up.

#include <windows.h>

#include <vector>

namespace umbra::win {

class InputHold {
 public:
  // `owner` gets `doneMessage` once every held message was handed on.
  InputHold(HWND owner, UINT doneMessage) : owner_(owner), doneMessage_(doneMessage) {}

  // New input waits from now on.
  void Begin() { holding_ = true; }
  // New input goes through again; what waited keeps waiting for Repost.
  void End() { holding_ = false; }
  // Posts what waited again, in the order it came, behind whatever is
  // queued already.
  void Repost();
  // Forgets what waited: the program is ending.
  void Drop() { held_.clear(); }
  // The message loop asks before dispatching: true when the message is
  // held, and must not be dispatched now.
  bool Take(const MSG& message);
  // The held input has been posted again, and not all of it handled yet.
  bool Reposting() const { return reposting_; }
  // From the owner, on `doneMessage`.
  void HandedOn() { reposting_ = false; }

 private:
  HWND owner_;
  UINT doneMessage_;
  bool holding_ = false;
  bool reposting_ = false;
  std::vector<MSG> held_;
};

}  // namespace umbra::win
