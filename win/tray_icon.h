#pragma once
// The program's icon in the taskbar's notification area: its tooltip tells
// how many numbers were online and offline at the last scan that listed
// them, the first few online and when, and when the last scan failed; a
// click brings the main window up, and its menu also quits.

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "watch/watch_report.h"

namespace umbra::win {

// The tooltip's text: the title, then the counts, the first online numbers
// and the time of `listed` (null before any scan listed numbers), then the
// failure's date-time text (GBK) where the last scan failed. Cut to what
// the notification area shows (127 characters).
std::wstring TrayToolTip(const ScanLists* listed, std::string_view failedAtGbk);

class TrayIcon {
 public:
  // `window` gets `callbackMessage` for the icon's clicks.
  TrayIcon(HWND window, UINT callbackMessage);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void SetToolTip(const std::wstring& text);
  // After the taskbar was made again (Explorer restarted).
  void Add();

 private:
  NOTIFYICONDATAW data_{};
  bool added_ = false;
};

}  // namespace umbra::win
