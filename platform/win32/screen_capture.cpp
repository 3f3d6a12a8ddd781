// Screen pictures: windows composited from their surfaces in z-order, with
// frames drawn in the classic look, and written as PNG files.
#include "win32/screen_capture.h"

#include "win32/internal/font_engine.h"
#include "win32/internal/gdi_object.h"
#include "win32/internal/png_writer.h"
#include "win32/internal/raster.h"
#include "win32/internal/window_surface.h"
#include "win32/internal/window_system.h"
#include "win32/input.h"
#include "win32/system_metrics.h"
#include "win32/window_class.h"

#include <cstring>

namespace standin {
namespace {

using namespace internal;

std::uint32_t sys_pixel(int index) { return to_pixel(GetSysColor(index)); }

// A picture of the screen area `area` as a canvas in screen coordinates.
struct Picture {
  ScreenPicture picture;
  RECT area{};

  explicit Picture(const RECT& a) : area(a) {
    picture.width = std::max<LONG>(0, a.right - a.left);
    picture.height = std::max<LONG>(0, a.bottom - a.top);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  }

  Canvas canvas(const RECT& clip) {
    Canvas c;
    c.pixels = picture.pixels.data();
    c.width = picture.width;
    c.height = picture.height;
    c.originX = area.left;
    c.originY = area.top;
    c.visible = region_of(intersect_rects(clip, area));
    return c;
  }
};

// The colour a never-drawn client area shows: its class background.
std::optional<std::uint32_t> class_background(const Window& w) {
  if (w.windowClass == nullptr || w.windowClass->background == nullptr) return std::nullopt;
  BrushObject* b = brush_from_argument(w.windowClass->background);
  if (b == nullptr) return std::nullopt;
  const std::optional<COLORREF> c = brush_color(*b);
  if (!c) return std::nullopt;
  return to_pixel(*c);
}

void ring(Canvas& canvas, RECT& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
  if (is_rect_empty(r)) return;
  fill_rect(canvas, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
  fill_rect(canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  fill_rect(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  fill_rect(canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void draw_caption_text(Canvas& canvas, const RECT& band, const std::string& text, std::uint32_t color) {
  if (text.empty()) return;
  LOGFONTA lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "MS Sans Serif");
  std::shared_ptr<RealizedFont> font = RealizedFont::Realize(lf);
  const TEXTMETRICA tm = font->Metrics();
  int pen = band.left + 3;
  const int baseline = band.top + (band.bottom - band.top - tm.tmHeight) / 2 + tm.tmAscent;
  for (const TextChar& c : font->Decode(text)) {
    blend_glyph(canvas, font->Glyph(c.code), pen, baseline, color, &band);
    pen += font->Advance(c.code);
  }
}

// The non-client area: a plain border, or the raised frame with its
// caption, and a sunken client edge.
void draw_frame(Canvas& canvas, const Window& w, const RECT& windowRect, const RECT& clientRect) {
  if (windowRect.left == clientRect.left && windowRect.top == clientRect.top &&
      windowRect.right == clientRect.right && windowRect.bottom == clientRect.bottom)
    return;
  Region nonClient = region_of(windowRect);
  nonClient.subtract(clientRect);
  for (const RECT& r : nonClient.rects()) fill_rect(canvas, r, sys_pixel(COLOR_BTNFACE));
  RECT r = windowRect;
  const bool framed = (w.style & (WS_DLGFRAME | WS_THICKFRAME)) != 0 || (w.exStyle & WS_EX_DLGMODALFRAME) != 0;
  if (framed) {
    ring(canvas, r, sys_pixel(COLOR_3DLIGHT), sys_pixel(COLOR_3DDKSHADOW));
    ring(canvas, r, sys_pixel(COLOR_BTNHIGHLIGHT), sys_pixel(COLOR_BTNSHADOW));
  } else if ((w.style & WS_BORDER) != 0) {
    ring(canvas, r, sys_pixel(COLOR_WINDOWFRAME), sys_pixel(COLOR_WINDOWFRAME));
  }
  RECT inner = clientRect;
  if ((w.exStyle & WS_EX_CLIENTEDGE) != 0) {
    inner = RECT{clientRect.left - 2, clientRect.top - 2, clientRect.right + 2, clientRect.bottom + 2};
    RECT edge = inner;
    ring(canvas, edge, sys_pixel(COLOR_BTNSHADOW), sys_pixel(COLOR_BTNHIGHLIGHT));
    ring(canvas, edge, sys_pixel(COLOR_3DDKSHADOW), sys_pixel(COLOR_3DLIGHT));
  }
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    const int height = GetSystemMetrics(SM_CYCAPTION) - 1;
    const RECT band{r.left, std::max(r.top, inner.top - 1 - height), r.right, inner.top - 1};
    const bool active = GetActiveWindow() == w.handle;
    fill_rect(canvas, band, sys_pixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    draw_caption_text(canvas, band, w.text, sys_pixel(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  }
}

void paint_tree(Picture& picture, HWND hwnd, const RECT& clip) {
  Window* w = find_window(hwnd);
  // A window whose redrawing is suspended still shows what it last painted.
  if (w == nullptr || ((w->style & WS_VISIBLE) == 0 && !w->redrawSuspended)) return;
  const RECT windowRect = window_rect_on_screen(*w);
  const RECT clientRect = client_rect_on_screen(*w);
  Canvas frameCanvas = picture.canvas(intersect_rects(windowRect, clip));
  draw_frame(frameCanvas, *w, windowRect, clientRect);

  const RECT visibleClient = intersect_rects(clientRect, clip);
  Canvas clientCanvas = picture.canvas(visibleClient);
  if (w->surface && !w->surface->pixels.empty()) {
    const WindowSurface& s = *w->surface;
    for (const RECT& v : clientCanvas.visible.rects()) {
      for (LONG y = v.top; y < v.bottom; ++y) {
        const LONG sy = y - clientRect.top;
        if (sy < 0 || sy >= s.height) continue;
        for (LONG x = v.left; x < v.right; ++x) {
          const LONG sx = x - clientRect.left;
          if (sx < 0 || sx >= s.width) continue;
          picture.picture.pixels[static_cast<std::size_t>(y - picture.area.top) * picture.picture.width +
                                 (x - picture.area.left)] = s.pixels[static_cast<std::size_t>(sy) * s.width + sx];
        }
      }
    }
  } else if (const std::optional<std::uint32_t> background = class_background(*w)) {
    fill_rect(clientCanvas, visibleClient, *background);
  }
  // Children topmost first: paint from the bottom up.
  const std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) paint_tree(picture, *it, visibleClient);
}

}  // namespace

ScreenPicture CaptureScreen() {
  Window& desktop = desktop_window();
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  Picture picture(screen);
  Canvas canvas = picture.canvas(screen);
  fill_rect(canvas, screen, sys_pixel(COLOR_BACKGROUND));
  if (desktop.surface && !desktop.surface->pixels.empty()) {
    const WindowSurface& s = *desktop.surface;
    for (int y = 0; y < std::min(s.height, picture.picture.height); ++y)
      for (int x = 0; x < std::min(s.width, picture.picture.width); ++x)
        picture.picture.pixels[static_cast<std::size_t>(y) * picture.picture.width + x] =
            s.pixels[static_cast<std::size_t>(y) * s.width + x];
  }
  const std::vector<HWND> tops = desktop.children;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) paint_tree(picture, *it, screen);
  for (const ScreenOverlay& overlay : screen_overlays()) {
    const LONG width = overlay.rect.right - overlay.rect.left;
    for (LONG y = std::max<LONG>(0, overlay.rect.top); y < std::min<LONG>(picture.picture.height, overlay.rect.bottom); ++y)
      for (LONG x = std::max<LONG>(0, overlay.rect.left); x < std::min<LONG>(picture.picture.width, overlay.rect.right); ++x)
        picture.picture.pixels[static_cast<std::size_t>(y) * picture.picture.width + x] =
            overlay.pixels[static_cast<std::size_t>(y - overlay.rect.top) * width + (x - overlay.rect.left)];
  }
  return std::move(picture.picture);
}

ScreenPicture CaptureWindow(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr || is_desktop(hwnd)) return {};
  const RECT area = window_rect_on_screen(*w);
  if (is_rect_empty(area)) return {};
  Picture picture(area);
  // The window is pictured as if shown, whatever its visibility.
  const DWORD style = w->style;
  w->style |= WS_VISIBLE;
  paint_tree(picture, hwnd, area);
  if (Window* again = find_window(hwnd)) again->style = style;
  return std::move(picture.picture);
}

bool CaptureScreenPng(const char* path) noexcept {
  if (path == nullptr) return false;
  try {
    const ScreenPicture p = CaptureScreen();
    return write_png(path, p.width, p.height, p.pixels);
  } catch (...) {
    return false;
  }
}

bool CaptureWindowPng(HWND hwnd, const char* path) noexcept {
  if (path == nullptr) return false;
  try {
    const ScreenPicture p = CaptureWindow(hwnd);
    return write_png(path, p.width, p.height, p.pixels);
  } catch (...) {
    return false;
  }
}

bool WritePicturePng(const ScreenPicture& picture, const char* path) noexcept {
  if (path == nullptr) return false;
  try {
    return write_png(path, picture.width, picture.height, picture.pixels);
  } catch (...) {
    return false;
  }
}

}  // namespace standin
