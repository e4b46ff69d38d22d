#include "win/tray_icon.h"

#include <shellapi.h>

#include "form/application_title.h"
#include "history/date_time_text.h"
#include "win/wide_text.h"

namespace umbra::win {
namespace {

constexpr std::size_t kOnlineNamed = 3;
constexpr std::size_t kLongestTip = sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t) - 1;

}  // namespace

std::wstring TrayToolTip(const ScanLists* listed, std::string_view failedAtGbk) {
  std::wstring tip = Wide(ui::kApplicationTitle);
  if (listed != nullptr) {
    tip += L"\n在线 " + std::to_wstring(listed->online.size()) + L" 个，离线 " +
           std::to_wstring(listed->offline.size()) + L" 个";
    if (!listed->online.empty()) {
      tip += L"\n在线：";
      for (std::size_t i = 0; i < listed->online.size() && i < kOnlineNamed; ++i) {
        if (i > 0) tip += L"、";
        tip += WideFromGbk(listed->online[i]);
      }
      if (listed->online.size() > kOnlineNamed) tip += L" 等";
    }
    tip += L"\n查询时间 " + WideFromGbk(DateTimeText(listed->at));
  }
  if (!failedAtGbk.empty()) tip += L"\n查询失败 " + WideFromGbk(failedAtGbk);
  if (tip.size() > kLongestTip) tip.resize(kLongestTip);
  return tip;
}

TrayIcon::TrayIcon(HWND window, UINT callbackMessage) {
  data_.cbSize = sizeof data_;
  data_.hWnd = window;
  data_.uID = 1;
  data_.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"UMBRASCOPE", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  const std::wstring tip = TrayToolTip(nullptr, {});
  lstrcpynW(data_.szTip, tip.c_str(), static_cast<int>(kLongestTip + 1));
  Add();
}

TrayIcon::~TrayIcon() {
  if (added_) Shell_NotifyIconW(NIM_DELETE, &data_);
  if (data_.hIcon != nullptr) DestroyIcon(data_.hIcon);
}

void TrayIcon::Add() { added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE; }

void TrayIcon::SetToolTip(const std::wstring& text) {
  lstrcpynW(data_.szTip, text.c_str(), static_cast<int>(kLongestTip + 1));
  data_.uFlags = NIF_TIP;
  if (added_) Shell_NotifyIconW(NIM_MODIFY, &data_);
  data_.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
}

}  // namespace umbra::win
