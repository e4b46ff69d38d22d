#pragma once
// A window and its controls made with Win32 from a form description, the
// same tables the Qt window is built from. Each control has the id 1000 +
// its place in the table and lies in its parent (the window, or a group
// box's container) at the table's place and size. A group box is a small
// container window, since a Win32 group box cannot hold controls; the
// container hands its controls' notifications up to the window.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/form_description.h"

namespace umbra::win {

class WebBrowserHost;

inline constexpr int kFirstControlId = 1000;

class FormWindow {
 public:
  explicit FormWindow(const ui::FormDescription& form);
  virtual ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND Handle() const { return window_; }
  const ui::FormDescription& Form() const { return form_; }
  // The control the table names; throws std::logic_error for a name it
  // does not hold.
  HWND Control(std::string_view name) const;
  int ControlId(std::string_view name) const;
  // The table's name for a control id; empty for none.
  std::string_view NameOf(int id) const;
  // The browser the table names.
  WebBrowserHost& Browser(std::string_view name) const;

 protected:
  // Makes the window (hidden) and its controls; called by the derived
  // window's constructor, once it can take messages.
  void Create(HWND owner = nullptr);
  // The window's own handling of a message; nothing: the default.
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  HWND MakeControl(const ui::ControlDescription& control, int place);
  HFONT FontFor(const ui::FontDescription* font);
  std::optional<LRESULT> Colour(HDC dc, HWND control);
  bool DrawButton(const DRAWITEMSTRUCT& item);
  void StackInTabOrder();

  const ui::FormDescription& form_;
  HWND window_ = nullptr;
  std::vector<HWND> controls_;  // by place in the table
  std::map<const ui::FontDescription*, HFONT> fonts_;
  std::map<std::string, std::unique_ptr<WebBrowserHost>, std::less<>> browsers_;
  HBRUSH face_ = nullptr;
};

// Registers the window classes the forms use; once, before the first form.
void RegisterFormClasses(HINSTANCE instance);

}  // namespace umbra::win
