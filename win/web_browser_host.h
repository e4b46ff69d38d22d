#pragma once
// The system's web browser control (IWebBrowser2), hosted in one child
// window at the form's place for it. The control is made at the first
// navigation; where it cannot be made (no browser control on the system),
// the window says so in words instead, and the program goes on.

#include <windows.h>

#include <memory>
#include <string>

namespace umbra::win {

class WebBrowserHost {
 public:
  // `area` is the browser's window, made by the form; it outlives the host.
  explicit WebBrowserHost(HWND area);
  ~WebBrowserHost();
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  // Starts loading `address` and returns; the page loads, or fails to load,
  // inside the control. Throws std::runtime_error with the system's text
  // when the control refuses to start the navigation. Where no control
  // could be made, the area shows why and nothing is raised: the page
  // simply cannot be shown on this system.
  void Navigate(const std::wstring& address);

  // Fits the control to the area's client rectangle (after the area was
  // resized).
  void Fit();

  // Paints the area: why no control could be made, if none could.
  void Paint(HDC dc, const RECT& client) const;

 private:
  class Site;
  bool MakeControl();

  HWND area_;
  std::unique_ptr<Site> site_;
  std::wstring failure_;
  bool tried_ = false;
};

}  // namespace umbra::win
