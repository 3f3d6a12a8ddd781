// The single-line "EDIT" class as the classic look draws it: the text on
// the window colour, the selection highlighted.
#include "win32/internal/edit_paint.h"

#include "win32/edit.h"
#include "win32/gdi.h"
#include "win32/internal/control_paint.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

#include <algorithm>
#include <string>

namespace standin::internal {
namespace {

constexpr int kMargin = 1;  // between the border and the text

int width_of(HDC dc, const std::string& text, std::size_t from, std::size_t to) {
  if (to <= from) return 0;
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str() + from, static_cast<int>(to - from), &size);
  return size.cx;
}

}  // namespace

void paint_edit(HWND hwnd, HDC dc, const EditLook& look) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool readOnly = (style & ES_READONLY) != 0;
  RECT rect{};
  GetClientRect(hwnd, &rect);
  const bool plain = enabled && !readOnly;
  const HBRUSH brush = control_brush(hwnd, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                     plain ? COLOR_WINDOW : COLOR_BTNFACE);
  FillRect(dc, &rect, brush);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

  const Selected font(dc, control_font(look.font));
  std::string text = [&] {
    std::string shown = window_text(hwnd);
    if ((style & ES_PASSWORD) != 0) shown.assign(shown.size(), '*');
    return shown;
  }();
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int total = width_of(dc, text, 0, text.size());
  const int room = rect.right - rect.left - 2 * kMargin;
  int x = rect.left + kMargin;
  if ((style & ES_CENTER) != 0) x += std::max(0, (room - total) / 2);
  else if ((style & ES_RIGHT) != 0) x += std::max(0, room - total);
  const int y = rect.top + kMargin;
  const RECT clip{rect.left + kMargin, rect.top, rect.right - kMargin, rect.bottom};
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);

  const std::size_t start = std::min(look.selStart, text.size());
  const std::size_t end = std::min(look.selEnd, text.size());
  if (start < end && (look.focused || (style & ES_NOHIDESEL) != 0)) {
    const int from = x + width_of(dc, text, 0, start);
    const int to = x + width_of(dc, text, 0, end);
    RECT band{std::max<LONG>(from, clip.left), y, std::min<LONG>(to, clip.right), y + tm.tmHeight};
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ExtTextOutA(dc, from, y, ETO_CLIPPED | ETO_OPAQUE, &band, text.c_str() + start,
                static_cast<UINT>(end - start), nullptr);
  }
}

}  // namespace standin::internal
