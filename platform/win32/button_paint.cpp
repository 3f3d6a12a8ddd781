// The "BUTTON" class as the classic look draws it: push buttons with their
// edges and caption, check boxes and radio buttons with their box, circle
// and mark, group boxes with the caption on the etched frame, and picture
// buttons (BS_BITMAP with a BM_SETIMAGE bitmap).
#include "win32/internal/button_paint.h"

#include "win32/button.h"
#include "win32/gdi.h"
#include "win32/internal/control_paint.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>
#include <string>

namespace standin::internal {
namespace {

constexpr int kBoxSize = 13;     // the check box's square
constexpr int kCircleSize = 12;  // the radio button's circle
constexpr int kTextGap = 4;      // between the box and the caption

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

RECT inset(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A one-pixel ring: top and left in one colour, bottom and right in another.
void ring(HDC dc, const RECT& r, int topLeft, int bottomRight) {
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// DrawText flags for the caption from the BS_ alignment bits; horizontal is
// the default when none is given.
UINT caption_format(DWORD style, UINT horizontal) {
  UINT format = 0;
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= horizontal; break;
  }
  if ((style & BS_MULTILINE) != 0) {
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE;
    switch (style & BS_VCENTER) {
      case BS_TOP: format |= DT_TOP; break;
      case BS_BOTTOM: format |= DT_BOTTOM; break;
      default: format |= DT_VCENTER; break;
    }
  }
  return format;
}

// Multi-line captions are centred vertically by measuring them first.
RECT place_caption(HDC dc, const std::string& text, RECT area, UINT format, DWORD style) {
  if ((format & DT_SINGLELINE) != 0) return area;
  RECT measured = area;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  const int room = area.bottom - area.top;
  if ((style & BS_VCENTER) == BS_TOP) return area;
  const int top = (style & BS_VCENTER) == BS_BOTTOM ? area.bottom - height : area.top + (room - height) / 2;
  return RECT{area.left, top, area.right, top + height};
}

// The caption in the DC's text colour, greyed when the button is disabled.
// Returns the rectangle the text covers (for the focus frame).
RECT draw_caption(HDC dc, const std::string& text, RECT area, UINT format, DWORD style, bool enabled) {
  const RECT placed = place_caption(dc, text, area, format, style);
  RECT box = placed;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, (format & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  if (enabled) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    RECT r = placed;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetBkMode(dc, mode);
  } else {
    draw_disabled_text(dc, text, placed, format);
  }
  // Where the text lies inside the area, for a single line placed by DT_VCENTER etc.
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  int left = placed.left;
  if ((format & DT_CENTER) != 0) left = placed.left + (placed.right - placed.left - width) / 2;
  if ((format & DT_RIGHT) != 0) left = placed.right - width;
  int top = placed.top;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) top = placed.top + (placed.bottom - placed.top - height) / 2;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) top = placed.bottom - height;
  return RECT{left, top, left + width, top + height};
}

void paint_push(HWND hwnd, HDC dc, const TextButtonState& state, bool sunken) {
  const DWORD style = style_of(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  RECT rect{};
  GetClientRect(hwnd, &rect);
  control_brush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
  fill(dc, rect, COLOR_BTNFACE);
  // The default button, and the focused one, carry a dark outer frame.
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON || state.focused) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    rect = inset(rect, 1);
  }
  if (sunken && state.pushed) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
    rect = inset(rect, 1);
  } else if (sunken) {
    RECT edge = rect;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    rect = inset(rect, 1);
  } else {
    // Buttons are lit brighter than other raised edges: white outside.
    ring(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    ring(dc, inset(rect, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
    rect = inset(rect, 1);
  }
  RECT area{rect.left + 2, rect.top + 1, rect.right - 2, rect.bottom - 1};
  if (sunken) area = RECT{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::string text = window_text(hwnd);
  draw_caption(dc, text, area, caption_format(style, DT_CENTER), style, enabled);
  if (state.focused) {
    RECT focus{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    DrawFocusRect(dc, &focus);
  }
}

// The check mark: seven columns three pixels high, falling then rising.
void draw_check_mark(HDC dc, int left, int top, int color) {
  static constexpr int kTops[] = {2, 3, 4, 3, 2, 1, 0};
  for (int column = 0; column < 7; ++column) {
    const RECT r{left + column, top + kTops[column], left + column + 1, top + kTops[column] + 3};
    fill(dc, r, color);
  }
}

void draw_check_box(HDC dc, RECT box, UINT check, bool pushed, bool enabled) {
  RECT edge = box;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  const RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  const bool faded = pushed || !enabled || check == BST_INDETERMINATE;
  fill(dc, inside, faded ? COLOR_BTNFACE : COLOR_WINDOW);
  if (check == BST_CHECKED || check == BST_INDETERMINATE)
    draw_check_mark(dc, inside.left + 1, inside.top + 1,
                    enabled && check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

// A circle of pixels: the two rings shade light from the upper left, the
// inside shows the window colour and, checked, a dot.
void draw_radio_circle(HDC dc, RECT box, bool checked, bool pushed, bool enabled) {
  const double centre = (kCircleSize - 1) / 2.0;
  for (int y = 0; y < kCircleSize; ++y) {
    for (int x = 0; x < kCircleSize; ++x) {
      const double dx = x - centre;
      const double dy = y - centre;
      const double distance2 = dx * dx + dy * dy;
      const bool upperLeft = x + y < kCircleSize - 1;
      int color = -1;
      if (distance2 > 6.0 * 6.0) continue;
      if (distance2 > 5.0 * 5.0) {
        color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
      } else if (distance2 > 4.0 * 4.0) {
        color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
      } else if (checked && distance2 <= 2.0 * 2.0) {
        color = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
      } else {
        color = pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
      }
      SetPixel(dc, box.left + x, box.top + y, GetSysColor(color));
    }
  }
}

void paint_check_or_radio(HWND hwnd, HDC dc, const TextButtonState& state, bool radio) {
  const DWORD style = style_of(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  RECT rect{};
  GetClientRect(hwnd, &rect);
  HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  FillRect(dc, &rect, brush);
  const int size = radio ? kCircleSize : kBoxSize;
  const bool boxRight = (style & BS_LEFTTEXT) != 0;
  const int top = rect.top + (rect.bottom - rect.top - size) / 2;
  const int left = boxRight ? rect.right - size : rect.left;
  const RECT box{left, top, left + size, top + size};
  if (radio) {
    draw_radio_circle(dc, box, state.check == BST_CHECKED, state.pushed, enabled);
  } else {
    draw_check_box(dc, box, state.check, state.pushed, enabled);
  }
  RECT area = boxRight ? RECT{rect.left, rect.top, box.left - kTextGap, rect.bottom}
                       : RECT{box.right + kTextGap, rect.top, rect.right, rect.bottom};
  const std::string text = window_text(hwnd);
  const RECT covered = draw_caption(dc, text, area, caption_format(style, DT_LEFT), style, enabled);
  if (state.focused && !text.empty()) {
    RECT focus{covered.left - 1, covered.top - 1, covered.right + 1, covered.bottom + 1};
    focus = RECT{std::max(focus.left, rect.left), std::max(focus.top, rect.top),
                 std::min(focus.right, rect.right), std::min(focus.bottom, rect.bottom)};
    DrawFocusRect(dc, &focus);
  }
}

void paint_group(HWND hwnd, HDC dc) {
  const DWORD style = style_of(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  RECT rect{};
  GetClientRect(hwnd, &rect);
  const HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  FillRect(dc, &rect, brush);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The frame runs through the middle of the caption's line.
  RECT frame{rect.left, rect.top + tm.tmHeight / 2, rect.right, rect.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::string text = window_text(hwnd);
  if (text.empty()) return;
  RECT measured{0, 0, rect.right - rect.left - 18, tm.tmHeight};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
  const int width = std::min<int>(measured.right - measured.left, rect.right - rect.left - 18);
  int left = rect.left + 9;
  if ((style & BS_CENTER) == BS_CENTER) left = rect.left + (rect.right - rect.left - width) / 2;
  else if ((style & BS_CENTER) == BS_RIGHT) left = rect.right - 9 - width;
  // The caption's background interrupts the frame.
  const RECT behind{left - 2, rect.top, left + width + 2, rect.top + tm.tmHeight};
  FillRect(dc, &behind, brush);
  RECT area{left, rect.top, left + width, rect.top + tm.tmHeight};
  if (enabled) {
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_LEFT | DT_TOP);
  } else {
    draw_disabled_text(dc, text, area, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
}

}  // namespace

void paint_bitmap_button(HWND hwnd, HDC dc, const ButtonLook& look) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  const bool sunken = look.pushed || look.checked;
  RECT edge = rect;
  DrawEdge(dc, &edge, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

  BITMAP info{};
  if (look.bitmap == nullptr || GetObjectA(look.bitmap, sizeof info, &info) == 0) return;
  const int shift = sunken ? 1 : 0;
  const int x = rect.left + (rect.right - rect.left - info.bmWidth) / 2 + shift;
  const int y = rect.top + (rect.bottom - rect.top - info.bmHeight) / 2 + shift;
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr) return;
  HGDIOBJ previous = SelectObject(source, look.bitmap);
  // The picture stays inside the edge.
  const int left = std::max(x, 2);
  const int top = std::max(y, 2);
  const int width = std::min(x + info.bmWidth, rect.right - 2) - left;
  const int height = std::min(y + info.bmHeight, rect.bottom - 2) - top;
  if (width > 0 && height > 0) BitBlt(dc, left, top, width, height, source, left - x, top - y, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

void paint_text_button(HWND hwnd, HDC dc, const TextButtonState& state) {
  const DWORD style = style_of(hwnd);
  const Selected font(dc, control_font(state.font));
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_PUSHBOX:
      paint_push(hwnd, dc, state, state.pushed);
      break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      if ((style & BS_PUSHLIKE) != 0) {
        paint_push(hwnd, dc, state, state.pushed || state.check != BST_UNCHECKED);
      } else {
        const DWORD type = style & BS_TYPEMASK;
        paint_check_or_radio(hwnd, dc, state, type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
      }
      break;
    case BS_GROUPBOX:
      paint_group(hwnd, dc);
      break;
    default:
      // User and owner-drawn buttons are painted by their owner.
      break;
  }
}

}  // namespace standin::internal
