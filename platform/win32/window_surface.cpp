// Per-window pixel surfaces: the client area's pixels that painting draws
// into, allocated on first use.
#include "win32/internal/window_surface.h"

#include "win32/internal/window_system.h"

namespace standin::internal {

void sync_surface(Window& w) {
  if (!w.surface) return;
  const RECT local = client_rect_local(w);
  WindowSurface& s = *w.surface;
  if (s.width == local.right && s.height == local.bottom) return;
  s.width = local.right;
  s.height = local.bottom;
  s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), 0);
}

std::vector<ScreenOverlay>& screen_overlays() {
  static auto* overlays = new std::vector<ScreenOverlay>();
  return *overlays;
}

WindowSurface* window_surface(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w == nullptr) return nullptr;
  if (!w->surface) {
    w->surface = std::make_unique<WindowSurface>();
    w->surface->width = -1;
  }
  sync_surface(*w);
  return w->surface.get();
}

}  // namespace standin::internal
