// Shared pieces of the standard controls' painting: paint cycles, object
// selection, fonts and the parent's colour choice.
#include "win32/internal/control_paint.h"

#include "win32/gdi.h"
#include "win32/internal/window_system.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

namespace standin::internal {

PaintCycle::PaintCycle(HWND hwnd) : hwnd_(hwnd) { BeginPaint(hwnd, &ps_); }

PaintCycle::~PaintCycle() {
  if (ps_.hdc != nullptr) EndPaint(hwnd_, &ps_);
}

Selected::Selected(HDC dc, HGDIOBJ object)
    : dc_(dc), previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}

Selected::~Selected() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
}

OwnedObject::~OwnedObject() {
  if (object_ != nullptr) DeleteObject(object_);
}

HFONT control_font(HFONT set) {
  if (set != nullptr && GetObjectType(set) == OBJ_FONT) return set;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HBRUSH control_brush(HWND hwnd, HDC dc, UINT message, int fallback, HWND asked) {
  const bool edit = message == WM_CTLCOLOREDIT;
  SetTextColor(dc, GetSysColor(edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(fallback));
  const HWND parent = asked != nullptr ? asked : GetParent(hwnd);
  if (parent != nullptr) {
    const auto answer = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (answer != nullptr && (GetObjectType(answer) == OBJ_BRUSH ||
                              reinterpret_cast<INT_PTR>(answer) <= COLOR_MENUBAR + 1))
      return answer;
  }
  return GetSysColorBrush(fallback);
}

// Read directly: painting sends no WM_GETTEXT the control's owner could see.
std::string window_text(HWND hwnd) {
  const Window* w = find_window(hwnd);
  return w != nullptr ? w->text : std::string();
}

void draw_disabled_text(HDC dc, const std::string& text, RECT rect, UINT format) {
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF color = GetTextColor(dc);
  RECT shifted{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
  SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  SetTextColor(dc, color);
  SetBkMode(dc, mode);
}

}  // namespace standin::internal
