// Picture buttons (BS_BITMAP with a BM_SETIMAGE bitmap) as the classic look
// draws them: the face colour, a two-pixel edge and the picture in the middle.
#include "win32/internal/button_paint.h"

#include "win32/gdi.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>

namespace standin::internal {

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

}  // namespace standin::internal
