// Painting: BeginPaint and EndPaint, and the default WM_PAINT and
// WM_ERASEBKGND handling DefWindowProcA delegates to GDI.
#include "win32/gdi.h"

#include "win32/internal/gdi_object.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_surface.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/window.h"
#include "win32/window_class.h"

#include <cstring>

using namespace standin::internal;

namespace {

// A DC of the window clipped to its update region as it is now.
HDC update_region_dc(HWND hwnd) {
  const Region* update = update_region(hwnd);
  if (update == nullptr) return nullptr;
  Region clip = *update;
  HDC dc = new_dc(DcKind::kClient, hwnd);
  find_dc(dc)->paintClip = std::move(clip);
  return dc;
}

LRESULT default_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  if (BeginPaint(hwnd, &ps) != nullptr) EndPaint(hwnd, &ps);
  return 0;
}

// Fills the client area with the class background brush (the DC's clipping
// keeps it to what needs erasing). 0 when the class has no brush.
LRESULT default_erase(HWND hwnd, HDC dc) {
  HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
  if (brush == nullptr || brush_from_argument(brush) == nullptr) return 0;
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return 0;
  FillRect(dc, &client, brush);
  return 1;
}

void erase_now(HWND hwnd) {
  HDC dc = update_region_dc(hwnd);
  if (dc == nullptr) return;
  clear_erase_pending(hwnd);
  SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
}

[[maybe_unused]] const bool kHandlersInstalled = [] {
  PaintHandlers h;
  h.paint = [](HWND hwnd) noexcept -> LRESULT { return guarded(LRESULT{0}, [&] { return default_paint(hwnd); }); };
  h.eraseBackground = [](HWND hwnd, HDC dc) noexcept -> LRESULT {
    return guarded(LRESULT{0}, [&] { return default_erase(hwnd, dc); });
  };
  h.eraseNow = [](HWND hwnd) noexcept { guarded(0, [&] { erase_now(hwnd); return 0; }); };
  set_paint_handlers(h);
  return true;
}();

}  // namespace

extern "C" HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  return guarded(static_cast<HDC>(nullptr), [&]() -> HDC {
    if (checked_window(hwnd) == nullptr) return nullptr;
    if (paint == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    HDC dc = update_region_dc(hwnd);
    if (dc == nullptr) return nullptr;
    const RECT bounds = find_dc(dc)->paintClip->bounds();
    const bool erase = is_erase_pending(hwnd);
    // The window is valid before WM_ERASEBKGND goes out, so that the erase
    // handler and anything it calls see no update region.
    validate_whole_window(hwnd);
    BOOL needsErase = FALSE;
    if (erase) needsErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = dc;
    paint->fErase = needsErase;
    paint->rcPaint = bounds;
    return dc;
  });
}

extern "C" BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  return guarded(TRUE, [&]() -> BOOL {
    if (paint != nullptr) ReleaseDC(hwnd, paint->hdc);
    return TRUE;
  });
}
