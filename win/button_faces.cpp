#include "win/button_faces.h"

#include <string>

namespace umbra::win {
namespace {

constexpr COLORREF kBorder = RGB(0, 60, 116);  // the dark blue edge of the XP look

std::wstring TextOf(HWND button) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
  return text;
}

COLORREF Mix(COLORREF from, COLORREF to, int step, int steps) {
  const auto channel = [&](int a, int b) { return a + (b - a) * step / (steps > 0 ? steps : 1); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

void DrawCaption(const DRAWITEMSTRUCT& item, RECT area, bool pressed) {
  const std::wstring text = TextOf(item.hwndItem);
  if (pressed) OffsetRect(&area, 1, 1);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawFocus(const DRAWITEMSTRUCT& item) {
  if (!(item.itemState & ODS_FOCUS)) return;
  RECT focus = item.rcItem;
  InflateRect(&focus, -3, -3);
  DrawFocusRect(item.hDC, &focus);
}

const wchar_t* PictureResource(ui::Picture picture) {
  switch (picture) {
    case ui::Picture::GirlFace: return L"GIRLFACE";
    case ui::Picture::Penguin: return L"PENGUIN";
    case ui::Picture::None: break;
  }
  return nullptr;
}

}  // namespace

void DrawGradientButton(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const RECT& r = item.rcItem;
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const COLORREF darker = RGB(GetRValue(face) * 100 / 112, GetGValue(face) * 100 / 112, GetBValue(face) * 100 / 112);
  const COLORREF top = pressed ? darker : RGB(255, 255, 255);
  const COLORREF bottom = pressed ? RGB(255, 255, 255) : face;
  // The parent's face around the rounded corners.
  FillRect(item.hDC, &r, GetSysColorBrush(COLOR_3DFACE));
  const int height = r.bottom - r.top;
  HRGN round = CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, 6, 6);
  SelectClipRgn(item.hDC, round);
  for (int y = 0; y < height; ++y) {
    HPEN line = CreatePen(PS_SOLID, 1, Mix(top, bottom, y, height - 1));
    HGDIOBJ old = SelectObject(item.hDC, line);
    MoveToEx(item.hDC, r.left, r.top + y, nullptr);
    LineTo(item.hDC, r.right, r.top + y);
    SelectObject(item.hDC, old);
    DeleteObject(line);
  }
  SelectClipRgn(item.hDC, nullptr);
  DeleteObject(round);
  HPEN edge = CreatePen(PS_SOLID, 1, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_3DSHADOW) : kBorder);
  HGDIOBJ oldPen = SelectObject(item.hDC, edge);
  HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(NULL_BRUSH));
  RoundRect(item.hDC, r.left, r.top, r.right, r.bottom, 6, 6);
  SelectObject(item.hDC, oldBrush);
  SelectObject(item.hDC, oldPen);
  DeleteObject(edge);
  DrawCaption(item, r, pressed);
  DrawFocus(item);
}

void DrawPictureButton(const DRAWITEMSTRUCT& item, ui::Picture picture) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  RECT r = item.rcItem;
  DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  // The picture left of the caption, the pair centred, as TBitBtn lays
  // them out; the picture's bottom-left colour is its transparent one.
  SIZE pictureSize{0, 0};
  HBITMAP bitmap = nullptr;
  if (const wchar_t* name = PictureResource(picture)) {
    bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
  }
  if (bitmap != nullptr) {
    BITMAP info;
    GetObjectW(bitmap, sizeof info, &info);
    pictureSize = {info.bmWidth, info.bmHeight};
  }
  const std::wstring text = TextOf(item.hwndItem);
  SIZE textSize{0, 0};
  GetTextExtentPoint32W(item.hDC, text.c_str(), static_cast<int>(text.size()), &textSize);
  const int spacing = bitmap != nullptr ? 4 : 0;
  const int width = pictureSize.cx + spacing + textSize.cx;
  int left = (r.left + r.right - width) / 2 + (pressed ? 1 : 0);
  const int middle = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
  if (bitmap != nullptr) {
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    const COLORREF transparent = GetPixel(source, 0, pictureSize.cy - 1);
    TransparentBlt(item.hDC, left, middle - pictureSize.cy / 2, pictureSize.cx, pictureSize.cy, source, 0, 0,
                   pictureSize.cx, pictureSize.cy, transparent);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    left += pictureSize.cx + spacing;
  }
  RECT textArea{left, middle - textSize.cy / 2, left + textSize.cx, middle + textSize.cy / 2 + 1};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  DrawFocus(item);
}

}  // namespace umbra::win
