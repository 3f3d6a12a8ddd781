// What the GDI part of the stand-in needs from the window system: each
// window's pixels and its update region.
//
//   WindowSurface* surface = standin::internal::window_surface(hwnd);
//   surface->pixels[y * surface->width + x] = 0x00ffffe1;   // COLOR_INFOBK
//   standin::internal::validate_whole_window(hwnd);        // as BeginPaint does
#pragma once

#include "win32/internal/region.h"
#include "win32/win32_types.h"

#include <cstdint>
#include <vector>

namespace standin::internal {

// The client area's pixels, row by row from the top, 0x00RRGGBB each. The
// pixel vector is allocated on first use and follows the client size from
// then on (contents are dropped on a resize: the resized window is repainted
// anyway).
struct WindowSurface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The window's surface sized to its client area now, or nullptr for an
// invalid handle.
WindowSurface* window_surface(HWND hwnd);

// A picture shown over every window, as an open popup menu is: screen
// pixels in rect, row by row from the top.
struct ScreenOverlay {
  std::uint64_t id = 0;
  RECT rect{};
  std::vector<std::uint32_t> pixels;
};
// The overlays shown now, bottom first. Screen pictures draw them last.
std::vector<ScreenOverlay>& screen_overlays();

// The update region in client coordinates, or nullptr for an invalid handle.
const Region* update_region(HWND hwnd);
// Whether the update region still asks for its background to be erased.
bool is_erase_pending(HWND hwnd);
void clear_erase_pending(HWND hwnd);
// Empties the update region and clears the erase request.
void validate_whole_window(HWND hwnd);

// Default painting, installed by the GDI part when it is loaded. Without
// handlers, DefWindowProcA's WM_PAINT only validates the window and
// WM_ERASEBKGND returns 0.
struct PaintHandlers {
  // DefWindowProcA(WM_PAINT): BeginPaint and EndPaint.
  LRESULT (*paint)(HWND hwnd) = nullptr;
  // DefWindowProcA(WM_ERASEBKGND): fills with the class background brush.
  LRESULT (*eraseBackground)(HWND hwnd, HDC dc) = nullptr;
  // GetUpdateRect(bErase TRUE) with an erase pending: sends WM_ERASEBKGND
  // with a device context of the window and clears the request.
  void (*eraseNow)(HWND hwnd) = nullptr;
};
void set_paint_handlers(const PaintHandlers& handlers);
const PaintHandlers& paint_handlers();

}  // namespace standin::internal
