#include "win/form_window.h"

#include <algorithm>
#include <stdexcept>

#include "form/fonts.h"
#include "win/button_faces.h"
#include "win/web_browser_host.h"
#include "win/wide_text.h"

namespace umbra::win {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

constexpr wchar_t kGroupClass[] = L"UmbrascopeGroupBox";
constexpr wchar_t kBrowserClass[] = L"UmbrascopeWebBrowser";
constexpr int kGroupFrameId = -1;
// The refresh-time box's list holds five choices; its drop-down shows them.
constexpr int kDropDownLines = 6;

// A group box's container: the frame is drawn by a group box inside it, and
// whatever its controls tell their parent goes on to the window, which owns
// every control's handling. No WS_CLIPCHILDREN: the frame lies under the
// controls and must not be cut out of them.
LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = reinterpret_cast<WebBrowserHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      if (host != nullptr) host->Paint(dc, client);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      if (host != nullptr) host->Fit();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

const wchar_t* ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return L"STATIC";
    case ControlKind::Edit: return L"EDIT";
    case ControlKind::ComboBox: return L"COMBOBOX";
    case ControlKind::ListBox: return L"LISTBOX";
    case ControlKind::GroupBox: return kGroupClass;
    case ControlKind::WebBrowser: return kBrowserClass;
    case ControlKind::Button:
    case ControlKind::GradientButton:
    case ControlKind::PictureButton: return L"BUTTON";
  }
  return L"STATIC";
}

// Tab reaches the controls a user types in or presses.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::Button:
    case ControlKind::GradientButton:
    case ControlKind::PictureButton: return true;
    default: return false;
  }
}

DWORD StyleOf(const ControlDescription& control) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  if (!control.enabled) style |= WS_DISABLED;
  if (TakesFocus(control.kind)) style |= WS_TABSTOP;
  switch (control.kind) {
    case ControlKind::Label: return style | SS_LEFT | SS_NOPREFIX;
    case ControlKind::Edit: return style | ES_AUTOHSCROLL;
    case ControlKind::ComboBox: return style | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    case ControlKind::ListBox:
      return style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL;
    case ControlKind::Button: return style | BS_PUSHBUTTON;
    case ControlKind::GradientButton:
    case ControlKind::PictureButton: return style | BS_OWNERDRAW;
    case ControlKind::GroupBox:
    case ControlKind::WebBrowser: return style;
  }
  return style;
}

DWORD ExStyleOf(const ControlDescription& control) {
  switch (control.kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox: return WS_EX_CLIENTEDGE;
    case ControlKind::GroupBox: return WS_EX_CONTROLPARENT;
    default: return 0;
  }
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The face for a form's family: the family itself where it is installed.
// "宋体" is a Ming (Song) face, and a Ming face stands in for it where one
// is installed, as in the Qt window; other families are left to the
// system's font mapper, which the charset steers to a face with Chinese.
std::wstring FaceFor(const char* family) {
  const std::wstring face = Wide(family);
  if (face != L"宋体" || Installed(face)) return face;
  for (const wchar_t* standIn : {L"SimSun", L"NSimSun", L"AR PL UMing CN", L"AR PL SungtiL GB"}) {
    if (Installed(standIn)) return standIn;
  }
  return face;
}

DWORD FrameStyle(ui::WindowFrame frame) {
  switch (frame) {
    case ui::WindowFrame::Resizable:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    case ui::WindowFrame::None: return WS_POPUP | WS_CLIPCHILDREN;
    case ui::WindowFrame::FixedDialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  }
  return WS_OVERLAPPEDWINDOW;
}

DWORD FrameExStyle(ui::WindowFrame frame) {
  return WS_EX_CONTROLPARENT | (frame == ui::WindowFrame::FixedDialog ? WS_EX_DLGMODALFRAME : 0);
}

}  // namespace

void RegisterFormClasses(HINSTANCE instance) {
  const auto registerClass = [instance](const wchar_t* name, WNDPROC proc, int background) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
  };
  // A group box's face, a browser's page white until it draws.
  registerClass(kGroupClass, GroupProc, COLOR_3DFACE);
  registerClass(kBrowserClass, BrowserProc, COLOR_WINDOW);
}

FormWindow::FormWindow(const ui::FormDescription& form) : form_(form) {
  face_ = GetSysColorBrush(COLOR_3DFACE);
}

FormWindow::~FormWindow() {
  browsers_.clear();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (const auto& [description, font] : fonts_) DeleteObject(font);
}

void FormWindow::Create(HWND owner) {
  const std::wstring className = Wide(std::string("T") + form_.name);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExW(instance, className.c_str(), &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    windowClass.hIcon = LoadIconW(instance, L"UMBRASCOPE");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"UMBRASCOPE", IMAGE_ICON, 16, 16, 0));
    windowClass.lpszClassName = className.c_str();
    RegisterClassExW(&windowClass);
  }
  RECT frame{0, 0, form_.clientWidth, form_.clientHeight};
  AdjustWindowRectEx(&frame, FrameStyle(form_.frame), FALSE, FrameExStyle(form_.frame));
  window_ = CreateWindowExW(FrameExStyle(form_.frame), className.c_str(), Wide(form_.caption).c_str(),
                            FrameStyle(form_.frame), form_.left, form_.top, frame.right - frame.left,
                            frame.bottom - frame.top, owner, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("the window could not be made");
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(&form_.font)), FALSE);
  controls_.reserve(form_.controls.size());
  for (std::size_t place = 0; place < form_.controls.size(); ++place) {
    controls_.push_back(MakeControl(form_.controls[place], static_cast<int>(place)));
  }
  StackInTabOrder();
}

HWND FormWindow::MakeControl(const ControlDescription& control, int place) {
  HWND parent = control.parent == nullptr ? window_ : Control(control.parent);
  int height = control.height;
  // A combo box's height is its drop-down list's too; its closed height
  // is set below.
  if (control.kind == ControlKind::ComboBox) height += kDropDownLines * 16;
  const std::wstring caption =
      control.kind == ControlKind::GroupBox || control.kind == ControlKind::WebBrowser ? std::wstring()
                                                                                         : Wide(control.caption);
  HWND made = CreateWindowExW(ExStyleOf(control), ClassOf(control.kind), caption.c_str(), StyleOf(control),
                              control.left, control.top, control.width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + place)),
                              GetModuleHandleW(nullptr), nullptr);
  if (made == nullptr) throw std::runtime_error(std::string("the control ") + control.name + " could not be made");
  HFONT font = FontFor(control.font != nullptr ? control.font : &form_.font);
  // A control inside a box takes the box's font where it names none.
  if (control.font == nullptr && control.parent != nullptr) {
    font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    if (font == nullptr) font = FontFor(&form_.font);
  }
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  switch (control.kind) {
    case ControlKind::GroupBox: {
      HWND frame = CreateWindowExW(0, L"BUTTON", Wide(control.caption).c_str(),
                                   WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS, 0, 0, control.width,
                                   control.height, made,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGroupFrameId)),
                                   GetModuleHandleW(nullptr), nullptr);
      SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      break;
    }
    case ControlKind::ComboBox:
      // The closed box as high as the table says: the edit part is the
      // item height and the frame's six pixels.
      SendMessageW(made, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), control.height - 6);
      SendMessageW(made, CB_SETEXTENDEDUI, TRUE, 0);
      break;
    case ControlKind::ListBox:
      SendMessageW(made, LB_SETITEMHEIGHT, 0, 13);
      break;
    case ControlKind::Edit:
      // A watch of thousands of numbers is typed into one field: no limit
      // but the system's.
      SendMessageW(made, EM_SETLIMITTEXT, 0, 0);
      break;
    case ControlKind::WebBrowser: {
      auto host = std::make_unique<WebBrowserHost>(made);
      SetWindowLongPtrW(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host.get()));
      browsers_.emplace(control.name, std::move(host));
      break;
    }
    default:
      break;
  }
  return made;
}

void FormWindow::StackInTabOrder() {
  // Siblings overlap as the table says, a later one above; the controls Tab
  // reaches keep those places in the stack but take them in tab order, as
  // Win32 tabs through siblings from the top of the stack down.
  std::map<HWND, std::vector<std::size_t>> byParent;
  for (std::size_t place = 0; place < controls_.size(); ++place) {
    byParent[GetParent(controls_[place])].push_back(place);
  }
  const auto tabRank = [this](std::size_t place) {
    const auto& order = form_.tabOrder;
    const auto found = std::find_if(order.begin(), order.end(), [&](const char* name) {
      return std::string_view(name) == form_.controls[place].name;
    });
    return static_cast<std::size_t>(found - order.begin());
  };
  for (auto& [parent, places] : byParent) {
    std::vector<std::size_t> stack(places.rbegin(), places.rend());  // top first
    std::vector<std::size_t> slots;
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < stack.size(); ++i) {
      // A box comes in the tab order where its controls do.
      const ControlKind kind = form_.controls[stack[i]].kind;
      if (TakesFocus(kind) || kind == ControlKind::GroupBox) {
        slots.push_back(i);
        stops.push_back(stack[i]);
      }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [&](std::size_t a, std::size_t b) { return tabRank(a) < tabRank(b); });
    for (std::size_t i = 0; i < slots.size(); ++i) stack[slots[i]] = stops[i];
    HWND above = HWND_TOP;
    for (const std::size_t place : stack) {
      SetWindowPos(controls_[place], above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      above = controls_[place];
    }
  }
  // Each box's frame lies under the box's controls.
  for (std::size_t place = 0; place < controls_.size(); ++place) {
    if (form_.controls[place].kind != ControlKind::GroupBox) continue;
    if (HWND frame = GetDlgItem(controls_[place], kGroupFrameId)) {
      SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

HWND FormWindow::Control(std::string_view name) const { return controls_.at(ControlId(name) - kFirstControlId); }

int FormWindow::ControlId(std::string_view name) const {
  for (std::size_t place = 0; place < form_.controls.size(); ++place) {
    if (form_.controls[place].name == name) return kFirstControlId + static_cast<int>(place);
  }
  throw std::logic_error("no control " + std::string(name) + " in " + form_.name);
}

std::string_view FormWindow::NameOf(int id) const {
  const int place = id - kFirstControlId;
  if (place < 0 || static_cast<std::size_t>(place) >= form_.controls.size()) return {};
  return form_.controls[static_cast<std::size_t>(place)].name;
}

WebBrowserHost& FormWindow::Browser(std::string_view name) const {
  const auto found = browsers_.find(name);
  if (found == browsers_.end()) throw std::logic_error("no browser " + std::string(name) + " in " + form_.name);
  return *found->second;
}

HFONT FormWindow::FontFor(const ui::FontDescription* font) {
  const auto found = fonts_.find(font);
  if (found != fonts_.end()) return found->second;
  // The charset asks for a face with Chinese: the forms' "MS Sans Serif"
  // has none, and the captions are Chinese.
  HFONT made = CreateFontW(-font->pixelSize, 0, 0, 0, font->bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, FaceFor(font->family).c_str());
  fonts_.emplace(font, made);
  return made;
}

std::optional<LRESULT> FormWindow::Colour(HDC dc, HWND control) {
  const std::string_view name = NameOf(GetDlgCtrlID(control));
  if (name.empty()) return std::nullopt;
  const ControlDescription& description = form_.controls[static_cast<std::size_t>(ControlId(name) - kFirstControlId)];
  if (description.kind != ControlKind::Label) return std::nullopt;
  const bool red = description.font != nullptr && description.font->color == ui::TextColor::Red;
  SetTextColor(dc, red ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(face_);
}

bool FormWindow::DrawButton(const DRAWITEMSTRUCT& item) {
  const std::string_view name = NameOf(static_cast<int>(item.CtlID));
  if (name.empty()) return false;
  const ControlDescription& description = form_.controls[item.CtlID - kFirstControlId];
  if (description.kind == ControlKind::GradientButton) {
    DrawGradientButton(item);
    return true;
  }
  if (description.kind == ControlKind::PictureButton) {
    DrawPictureButton(item, description.picture);
    return true;
  }
  return false;
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr || form->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->Dispatch(message, wParam, lParam);
}

LRESULT FormWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
      if (auto brush = Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) return *brush;
      break;
    case WM_DRAWITEM:
      if (DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    default:
      break;
  }
  if (const std::optional<LRESULT> handled = OnMessage(message, wParam, lParam)) return *handled;
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace umbra::win
