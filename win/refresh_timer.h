#pragma once
// The refresh timer ScanUpDate as a Win32 timer of the main window, kept by
// the timer's rules: each tick arrives as WM_TIMER with kRefreshTimerId.

#include <windows.h>

#include "watch/timer_rules.h"

namespace umbra::win {

inline constexpr UINT_PTR kRefreshTimerId = 1;

class RefreshTimer final : public RuleKeepingTimer {
 public:
  explicit RefreshTimer(HWND window) : window_(window) {}
  ~RefreshTimer() override { KillTimer(window_, kRefreshTimerId); }

 protected:
  void Rearm(std::optional<std::uint32_t> period) override {
    // SetTimer on a running timer starts its period again.
    if (period) {
      SetTimer(window_, kRefreshTimerId, *period, nullptr);
    } else {
      KillTimer(window_, kRefreshTimerId);
    }
  }

 private:
  HWND window_;
};

}  // namespace umbra::win
