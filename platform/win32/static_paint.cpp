// The "STATIC" class as the classic look draws it: text aligned and wrapped
// in the control, filled and framed rectangles, etched lines and frames,
// and bitmaps.
#include "win32/internal/static_paint.h"

#include "win32/button.h"
#include "win32/gdi.h"
#include "win32/internal/control_paint.h"
#include "win32/message.h"
#include "win32/static_control.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>

namespace standin::internal {
namespace {

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

void paint_text(HWND hwnd, HDC dc, DWORD style, HFONT font) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  const HBRUSH brush = control_brush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  FillRect(dc, &rect, brush);
  const Selected selected(dc, control_font(font));
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  if ((style & SS_CENTERIMAGE) != 0 && (format & DT_WORDBREAK) == 0) format |= DT_SINGLELINE | DT_VCENTER;
  const std::string text = window_text(hwnd);
  if (IsWindowEnabled(hwnd)) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetBkMode(dc, mode);
  } else {
    draw_disabled_text(dc, text, rect, format);
  }
}

void paint_bitmap(HWND hwnd, HDC dc, DWORD style, HBITMAP bitmap) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  FillRect(dc, &rect, control_brush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return;
  int x = rect.left;
  int y = rect.top;
  if ((style & SS_CENTERIMAGE) != 0) {
    x += (rect.right - rect.left - info.bmWidth) / 2;
    y += (rect.bottom - rect.top - info.bmHeight) / 2;
  }
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr) return;
  {
    const Selected picture(source, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  }
  DeleteDC(source);
}

}  // namespace

void paint_static(HWND hwnd, HDC dc, const StaticLook& look) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  RECT rect{};
  GetClientRect(hwnd, &rect);
  const DWORD type = style & SS_TYPEMASK;
  // Frames and lines show the parent's colour inside.
  if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDHORZ ||
      type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME)
    FillRect(dc, &rect, control_brush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
  switch (type) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      paint_text(hwnd, dc, style, look.font);
      break;
    // The rectangles and frames take the colours of the window frame, the
    // shadow and the highlight.
    case SS_BLACKRECT: fill(dc, rect, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill(dc, rect, COLOR_BTNSHADOW); break;
    case SS_WHITERECT: fill(dc, rect, COLOR_BTNHIGHLIGHT); break;
    case SS_BLACKFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: {
      RECT line{rect.left, rect.top, rect.right, std::min<LONG>(rect.bottom, rect.top + 2)};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT line{rect.left, rect.top, std::min<LONG>(rect.right, rect.left + 2), rect.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ETCHEDFRAME: DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT); break;
    case SS_BITMAP:
      paint_bitmap(hwnd, dc, style, look.imageType == IMAGE_BITMAP ? reinterpret_cast<HBITMAP>(look.image) : nullptr);
      break;
    default:
      // Icons and owner-drawn statics are not drawn here.
      break;
  }
  if ((style & SS_SUNKEN) != 0) {
    RECT edge = rect;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
  }
}

}  // namespace standin::internal
