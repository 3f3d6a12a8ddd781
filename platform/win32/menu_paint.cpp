// Open popup menus as the classic look draws them, rendered through GDI
// into a picture shown over every window while the menu is open.
#include "win32/internal/menu_paint.h"

#include "win32/gdi.h"
#include "win32/internal/control_paint.h"
#include "win32/internal/gdi_object.h"
#include "win32/internal/window_surface.h"
#include "win32/system_metrics.h"

#include <algorithm>
#include <string>

namespace standin::internal {
namespace {

constexpr int kFrame = 3;         // raised edge and one pixel of face
constexpr int kCheckColumn = 17;  // room for the check mark left of the text
constexpr int kRightMargin = 17;  // where a submenu arrow would be
constexpr int kTabGap = 12;       // between an item's text and its shortcut
constexpr int kSeparatorHeight = 9;

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// "Text\tShortcut": the two columns of an item.
std::pair<std::string, std::string> columns(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

int text_width(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  if (text.empty()) return 0;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

struct Layout {
  int width = 0;
  int height = 0;
  int itemHeight = 0;
  int shortcutWidth = 0;
  std::vector<RECT> rows;
};

Layout lay_out(HDC dc, const ShownMenu& menu) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  Layout layout;
  layout.itemHeight = std::max<int>(tm.tmHeight + 4, GetSystemMetrics(SM_CYMENUCHECK) + 4);
  int textWidth = 0;
  for (const ShownMenuItem& item : menu.items) {
    if (item.separator) continue;
    const auto [text, shortcut] = columns(item.text);
    textWidth = std::max(textWidth, text_width(dc, text));
    layout.shortcutWidth = std::max(layout.shortcutWidth, text_width(dc, shortcut));
  }
  int y = kFrame;
  const int inner = kCheckColumn + textWidth + (layout.shortcutWidth > 0 ? kTabGap + layout.shortcutWidth : 0) + kRightMargin;
  layout.width = 2 * kFrame + inner;
  for (const ShownMenuItem& item : menu.items) {
    const int h = item.separator ? kSeparatorHeight : layout.itemHeight;
    layout.rows.push_back(RECT{kFrame, y, layout.width - kFrame, y + h});
    y += h;
  }
  layout.height = y + kFrame;
  return layout;
}

// The check mark: seven columns three pixels high, falling then rising.
void draw_check_mark(HDC dc, int left, int top, COLORREF color) {
  static constexpr int kTops[] = {2, 3, 4, 3, 2, 1, 0};
  const OwnedObject brush(CreateSolidBrush(color));
  for (int column = 0; column < 7; ++column) {
    const RECT r{left + column, top + kTops[column], left + column + 1, top + kTops[column] + 3};
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
  }
}

void draw_item(HDC dc, const ShownMenuItem& item, const RECT& row, const Layout& layout, bool highlighted) {
  if (item.separator) {
    const int middle = (row.top + row.bottom) / 2 - 1;
    RECT line{row.left + 1, middle, row.right - 1, middle + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (highlighted) fill(dc, row, COLOR_HIGHLIGHT);
  const COLORREF color = GetSysColor(!item.enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const auto [text, shortcut] = columns(item.text);
  RECT textRect{row.left + kCheckColumn, row.top, row.right - kRightMargin, row.bottom};
  RECT shortcutRect{row.right - kRightMargin - layout.shortcutWidth, row.top, row.right - kRightMargin, row.bottom};
  SetBkMode(dc, TRANSPARENT);
  if (!item.enabled && !highlighted) {
    draw_disabled_text(dc, text, textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) draw_disabled_text(dc, shortcut, shortcutRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  } else {
    SetTextColor(dc, color);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty())
      DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &shortcutRect,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  if (item.checked)
    draw_check_mark(dc, row.left + (kCheckColumn - 7) / 2, row.top + (row.bottom - row.top - 7) / 2, color);
}

// The menu's top-left corner by the alignment flags, kept on the screen.
POINT place(const ShownMenu& menu, int width, int height) {
  int x = menu.point.x;
  int y = menu.point.y;
  if ((menu.flags & TPM_RIGHTALIGN) != 0) x -= width;
  else if ((menu.flags & TPM_CENTERALIGN) != 0) x -= width / 2;
  if ((menu.flags & TPM_BOTTOMALIGN) != 0) y -= height;
  else if ((menu.flags & TPM_VCENTERALIGN) != 0) y -= height / 2;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  x = std::max(0, std::min(x, screenWidth - width));
  y = std::max(0, std::min(y, screenHeight - height));
  return POINT{x, y};
}

void remove_overlay(std::uint64_t id) {
  auto& overlays = screen_overlays();
  overlays.erase(std::remove_if(overlays.begin(), overlays.end(),
                                [id](const ScreenOverlay& o) { return o.id == id; }),
                 overlays.end());
}

}  // namespace

MenuOnScreen::~MenuOnScreen() { Hide(); }

void MenuOnScreen::Hide() {
  if (id_ != 0) remove_overlay(id_);
}

void MenuOnScreen::Show(const ShownMenu& menu, int highlighted) {
  static std::uint64_t nextId = 0;
  if (id_ == 0) id_ = ++nextId;
  remove_overlay(id_);

  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  HDC dc = CreateCompatibleDC(screen);
  ScreenOverlay overlay;
  overlay.id = id_;
  if (dc != nullptr) {
    const Selected font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const Layout layout = lay_out(dc, menu);
    const OwnedObject bitmap(CreateCompatibleBitmap(screen, layout.width, layout.height));
    if (bitmap.get() != nullptr) {
      {
        const Selected canvas(dc, bitmap.get());
        RECT all{0, 0, layout.width, layout.height};
        fill(dc, all, COLOR_MENU);
        RECT edge = all;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        for (std::size_t i = 0; i < menu.items.size(); ++i)
          draw_item(dc, menu.items[i], layout.rows[i], layout, static_cast<int>(i) == highlighted);
      }
      if (const BitmapObject* pixels = find_bitmap(bitmap.get())) {
        const POINT at = place(menu, layout.width, layout.height);
        overlay.rect = RECT{at.x, at.y, at.x + layout.width, at.y + layout.height};
        overlay.pixels = pixels->pixels;
      }
    }
    DeleteDC(dc);
  }
  ReleaseDC(nullptr, screen);
  if (!overlay.pixels.empty()) screen_overlays().push_back(std::move(overlay));
}

}  // namespace standin::internal
