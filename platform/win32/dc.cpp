// Device contexts: window, screen and memory DCs, their attributes, origins,
// saved states and clipping, and the canvas each one draws on.
//
// Status: MM_TEXT is the only mapping mode (others fail with
// ERROR_CALL_NOT_IMPLEMENTED); SelectClipRgn takes only nullptr, as there
// are no region objects. The screen DC (GetDC(nullptr)) measures and reports
// capabilities but has no pixels of its own.
#include "win32/internal/gdi_object.h"

#include "win32/internal/guard.h"
#include "win32/internal/raster.h"
#include "win32/internal/window_surface.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"

#include <initializer_list>
#include <utility>

namespace standin::internal {
namespace {

// Stands for "no limit" when a clip operation needs a starting region.
constexpr LONG kFar = 1 << 28;

// Turns a region into the code the clipping calls return: no rectangles, exactly one, or several.
int complexity(const Region& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// Ownership moves to the object table, so raw is kept to go on setting up the DC after the move.
// The stock objects are selected only once the DC is registered and has its handle.
HDC new_dc(DcKind kind, HWND hwnd) {
  auto dc = std::make_unique<DcObject>();
  dc->dcKind = kind;
  dc->hwnd = hwnd;
  DcObject* raw = dc.get();
  HDC handle = static_cast<HDC>(add_object(std::move(dc)));
  for (int index : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT})
    if (GdiObject* o = find_object(stock_object(index))) select_handle(*raw, *o);
  // Only a memory DC draws on a selected bitmap. Window DCs find their pixels through the window
  // each time canvas_of runs.
  if (kind == DcKind::kMemory) select_handle(*raw, *find_object(default_bitmap()));
  return handle;
}

// Subtracts the window origin and adds the viewport origin, with no scaling. With window origin
// (10, 0) and viewport origin (5, 5), logical (12, 3) becomes device (7, 8).
POINT to_device(const DcState& s, POINT p) {
  return POINT{p.x - s.windowOrigin.x + s.viewportOrigin.x, p.y - s.windowOrigin.y + s.viewportOrigin.y};
}

RECT to_device(const DcState& s, RECT r) {
  const LONG dx = s.viewportOrigin.x - s.windowOrigin.x;
  const LONG dy = s.viewportOrigin.y - s.windowOrigin.y;
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The exact inverse of to_device for rectangles. GetClipBox needs it because clipping is kept in
// device units while callers expect logical ones.
RECT to_logical(const DcState& s, RECT r) {
  const LONG dx = s.viewportOrigin.x - s.windowOrigin.x;
  const LONG dy = s.viewportOrigin.y - s.windowOrigin.y;
  return RECT{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}

// Works out where a DC draws and which part of it is visible. It is computed anew for each use, so
// a resized surface, a newly selected bitmap or a changed clip takes effect at once. The pixel
// pointer refers into the surface's or bitmap's own storage, so the result must not be kept across
// anything that could reallocate or free that storage.
Canvas canvas_of(DcObject& dc) {
  Canvas c;
  RECT area{0, 0, 0, 0};
  switch (dc.dcKind) {
    case DcKind::kScreen:
      area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      break;
    case DcKind::kClient:
    case DcKind::kWindow: {
      Window* w = find_window(dc.hwnd);
      // Leaving early keeps area empty, so the visible region comes out empty too and clipping
      // calls report NULLREGION. The same happens below for a window without pixels and for a
      // memory DC without a usable bitmap.
      if (w == nullptr) break;
      WindowSurface* surface = window_surface(dc.hwnd);
      if (surface == nullptr || surface->pixels.empty()) break;
      c.pixels = surface->pixels.data();
      c.width = surface->width;
      c.height = surface->height;
      // A window DC counts from the window's corner but the surface is placed at the client area,
      // so its origin shifts by the distance between them. With the window at (100, 100) and its
      // client area at (104, 123), the surface begins at (4, 23). A client DC leaves the origin
      // alone.
      if (dc.dcKind == DcKind::kWindow) {
        c.originX = w->client.left - w->window.left;
        c.originY = w->client.top - w->window.top;
      }
      area = RECT{c.originX, c.originY, c.originX + c.width, c.originY + c.height};
      break;
    }
    case DcKind::kMemory: {
      BitmapObject* b = find_bitmap(dc.state.bitmap);
      if (b == nullptr || b->pixels.empty()) break;
      c.pixels = b->pixels.data();
      c.width = b->width;
      c.height = b->height;
      c.isMonochrome = b->isMonochrome();
      area = RECT{0, 0, b->width, b->height};
      break;
    }
  }
  // Begins with the whole drawable area and narrows it by the paint clip and then the user clip.
  // Intersecting can only shrink the region, so a user clip reaching far beyond the surface does
  // no harm.
  c.visible = region_of(area);
  if (dc.paintClip) c.visible = intersect_regions(c.visible, *dc.paintClip);
  if (dc.state.userClip) c.visible = intersect_regions(c.visible, *dc.state.userClip);
  return c;
}

}  // namespace standin::internal

using namespace standin::internal;

namespace {

// A null window gives a screen DC whichever kind was asked for, so GetDC and GetWindowDC agree
// there. A non-null handle must name a valid window.
HDC window_dc(HWND hwnd, DcKind kind) {
  if (hwnd == nullptr) return new_dc(DcKind::kScreen, nullptr);
  if (checked_window(hwnd) == nullptr) return nullptr;
  return new_dc(kind, hwnd);
}

void free_dc(DcObject& dc) {
  // The handle is copied and the selected objects are released while the DC still exists. After
  // free_object the reference is dead, so callers must not touch it again.
  HGDIOBJ handle = dc.handle;
  release_dc_objects(dc);
  free_object(handle);
}

// Common frame of the attribute calls: the body runs only with a valid DC, and a bad handle
// returns the caller's failure value. That value differs from call to call, as 0 is a legitimate
// answer for some of them.
template <typename T, typename Body>
T with_dc(HDC dc, T failure, Body&& body) {
  return guarded(failure, [&]() -> T {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return failure;
    return body(*d);
  });
}

}  // namespace

extern "C" HDC GetDC(HWND hwnd) {
  return guarded(nullptr, [&] { return window_dc(hwnd, DcKind::kClient); });
}

extern "C" HDC GetWindowDC(HWND hwnd) {
  return guarded(nullptr, [&] { return window_dc(hwnd, DcKind::kWindow); });
}

extern "C" int ReleaseDC(HWND hwnd, HDC dc) {
  return guarded(0, [&]() -> int {
    DcObject* d = find_dc(dc);
    // Memory DCs are refused here and the other kinds in DeleteDC, so each DC has exactly one call
    // that frees it. The window argument is not compared with the DC's own.
    if (d == nullptr || d->dcKind == DcKind::kMemory) return 0;
    free_dc(*d);
    return 1;
  });
}

// Screen and memory DCs are created without a window, so they give null just as an unknown handle
// does.
extern "C" HWND WindowFromDC(HDC dc) {
  return guarded(nullptr, [&]() -> HWND {
    DcObject* d = find_dc(dc);
    return d != nullptr ? d->hwnd : nullptr;
  });
}

extern "C" HDC CreateCompatibleDC(HDC dc) {
  return guarded(nullptr, [&]() -> HDC {
    // The reference DC is only checked for validity; nothing is taken from it. Null is accepted
    // and gives the same kind of memory DC.
    if (dc != nullptr && checked_dc(dc) == nullptr) return nullptr;
    return new_dc(DcKind::kMemory, nullptr);
  });
}

extern "C" BOOL DeleteDC(HDC dc) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr || d->dcKind != DcKind::kMemory) return FALSE;
    free_dc(*d);
    return TRUE;
  });
}

extern "C" int GetDeviceCaps(HDC dc, int index) {
  // The answers do not depend on the DC, but an invalid handle still yields 0. An index not listed
  // also yields 0, without setting an error.
  return with_dc<int>(dc, 0, [&](DcObject&) -> int {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
      case DRIVERVERSION: return 0x4000;
      case TECHNOLOGY: return DT_RASDISPLAY;
      // Physical size in millimetres at 96 dots per inch: width / 96 * 25.4, written as 254 / 960
      // to stay in integers. A width of 1920 gives 508. This must stay in step with the LOGPIXELSX
      // answer below.
      case HORZSIZE: return MulDiv(width, 254, 960);
      case VERTSIZE: return MulDiv(height, 254, 960);
      case HORZRES:
      case DESKTOPHORZRES: return width;
      case VERTRES:
      case DESKTOPVERTRES: return height;
      case BITSPIXEL: return 32;
      case PLANES: return 1;
      case NUMBRUSHES:
      case NUMPENS:
      case NUMCOLORS: return -1;
      case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
      case CLIPCAPS: return 1;
      case ASPECTX:
      case ASPECTY: return 36;
      // The diagonal of the 36 by 36 aspect above: the square root of 2592 is about 50.9, rounded
      // to 51.
      case ASPECTXY: return 51;
      case LOGPIXELSX:
      case LOGPIXELSY: return 96;
      case COLORRES: return 24;
      case VREFRESH: return 60;
      default: return 0;
    }
  });
}

// Stores the colour unchecked and returns the one it replaces, so a caller can put the old colour
// back later.
extern "C" COLORREF SetTextColor(HDC dc, COLORREF color) {
  return with_dc<COLORREF>(dc, CLR_INVALID, [&](DcObject& d) { return std::exchange(d.state.textColor, color); });
}

extern "C" COLORREF GetTextColor(HDC dc) {
  return with_dc<COLORREF>(dc, CLR_INVALID, [&](DcObject& d) { return d.state.textColor; });
}

extern "C" COLORREF SetBkColor(HDC dc, COLORREF color) {
  return with_dc<COLORREF>(dc, CLR_INVALID, [&](DcObject& d) { return std::exchange(d.state.bkColor, color); });
}

extern "C" COLORREF GetBkColor(HDC dc) {
  return with_dc<COLORREF>(dc, CLR_INVALID, [&](DcObject& d) { return d.state.bkColor; });
}

extern "C" int SetBkMode(HDC dc, int mode) {
  return with_dc<int>(dc, 0, [&](DcObject& d) -> int {
    // Neither valid mode is 0, so a return of 0 is unambiguous as failure. A rejected mode leaves
    // the old one in place.
    if (mode != TRANSPARENT && mode != OPAQUE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return std::exchange(d.state.bkMode, mode);
  });
}

extern "C" int GetBkMode(HDC dc) {
  return with_dc<int>(dc, 0, [&](DcObject& d) { return d.state.bkMode; });
}

// The failure value has all bits set because 0 is a real alignment, left and top. The flags are
// stored unchecked.
extern "C" UINT SetTextAlign(HDC dc, UINT align) {
  return with_dc<UINT>(dc, 0xFFFFFFFF, [&](DcObject& d) { return std::exchange(d.state.textAlign, align); });
}

extern "C" UINT GetTextAlign(HDC dc) {
  return with_dc<UINT>(dc, 0xFFFFFFFF, [&](DcObject& d) { return d.state.textAlign; });
}

// Success returns MM_TEXT as the previous mode, which is right because no other mode can ever be
// set. Real but unsupported modes and plain nonsense are told apart by the last error.
extern "C" int SetMapMode(HDC dc, int mode) {
  return with_dc<int>(dc, 0, [&](DcObject&) -> int {
    if (mode == MM_TEXT) return MM_TEXT;
    SetLastError(mode >= MM_LOMETRIC && mode <= MM_ANISOTROPIC ? ERROR_CALL_NOT_IMPLEMENTED
                                                                : ERROR_INVALID_PARAMETER);
    return 0;
  });
}

extern "C" int GetMapMode(HDC dc) {
  return with_dc<int>(dc, 0, [&](DcObject&) { return MM_TEXT; });
}

extern "C" int SetStretchBltMode(HDC dc, int mode) {
  return with_dc<int>(dc, 0, [&](DcObject& d) -> int {
    // The valid modes are consecutive numbers, so a range test covers them all.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return std::exchange(d.state.stretchMode, mode);
  });
}

extern "C" int GetStretchBltMode(HDC dc) {
  return with_dc<int>(dc, 0, [&](DcObject& d) { return d.state.stretchMode; });
}

namespace {

// Shared by the viewport and window origin setters; the member pointer says which one to change.
// The old value is handed out before it is overwritten, and previous may be null.
BOOL set_origin(HDC dc, POINT DcState::*member, int x, int y, LPPOINT previous) {
  return with_dc<BOOL>(dc, FALSE, [&](DcObject& d) -> BOOL {
    if (previous != nullptr) *previous = d.state.*member;
    d.state.*member = POINT{x, y};
    return TRUE;
  });
}

BOOL get_origin(HDC dc, POINT DcState::*member, LPPOINT origin) {
  return with_dc<BOOL>(dc, FALSE, [&](DcObject& d) -> BOOL {
    // Unlike the setter's optional previous, the output here is the whole point of the call, so
    // null is an error.
    if (origin == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *origin = d.state.*member;
    return TRUE;
  });
}

}  // namespace

extern "C" BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return set_origin(dc, &DcState::viewportOrigin, x, y, previous);
}
extern "C" BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return get_origin(dc, &DcState::viewportOrigin, origin); }
extern "C" BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return set_origin(dc, &DcState::windowOrigin, x, y, previous);
}
extern "C" BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return get_origin(dc, &DcState::windowOrigin, origin); }

extern "C" int SaveDC(HDC dc) {
  return with_dc<int>(dc, 0, [&](DcObject& d) -> int {
    d.saved.push_back(d.state);
    // The saved copy names the same four objects as the current state and takes its own hold on
    // each. Every such hold must be matched by an unhold when the saved state is dropped, which
    // RestoreDC does.
    for (HGDIOBJ h : {d.state.pen, d.state.brush, d.state.font, d.state.bitmap}) hold(h);
    // The new depth serves as the identifier, so the first save returns 1 and success is never 0.
    return static_cast<int>(d.saved.size());
  });
}

extern "C" BOOL RestoreDC(HDC dc, int saved) {
  return with_dc<BOOL>(dc, FALSE, [&](DcObject& d) -> BOOL {
    const long long count = static_cast<long long>(d.saved.size());
    // A positive number names a level counted from 1, a negative one counts back from the newest.
    // With three saved states, 2 gives index 1 and -1 gives index 2. Zero, or a level that does
    // not exist, fails with nothing changed.
    const long long index = saved > 0 ? saved - 1LL : count + saved;
    if (saved == 0 || index < 0 || index >= count) return FALSE;
    // Copied out before the resize below destroys the original.
    DcState restored = d.saved[static_cast<std::size_t>(index)];
    // The restored state's holds pass to the current state; the current
    // state and every later saved one let go of theirs.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < d.saved.size(); ++i)
      for (HGDIOBJ h : {d.saved[i].pen, d.saved[i].brush, d.saved[i].font, d.saved[i].bitmap}) unhold(h);
    // Drops the restored level along with the later ones, so a level can be restored only once.
    d.saved.resize(static_cast<std::size_t>(index));
    DcState current = std::move(d.state);
    // A bitmap records the memory DC it is selected into, and that record must follow the swap.
    // The outgoing bitmap is cleared only if it still names this DC. Stock bitmaps are never
    // marked, because many DCs can share one.
    if (d.dcKind == DcKind::kMemory && restored.bitmap != current.bitmap) {
      if (BitmapObject* b = find_bitmap(current.bitmap); b != nullptr && b->selectedInto == dc) b->selectedInto = nullptr;
      if (BitmapObject* b = find_bitmap(restored.bitmap); b != nullptr && !b->isStock) b->selectedInto = dc;
    }
    d.state = std::move(restored);
    // The outgoing objects are released last, once d.state no longer names them.
    for (HGDIOBJ h : {current.pen, current.brush, current.font, current.bitmap}) unhold(h);
    return TRUE;
  });
}

namespace {

int change_clip(HDC dc, int left, int top, int right, int bottom, bool exclude) {
  return with_dc<int>(dc, ERROR, [&](DcObject& d) -> int {
    // The rectangle is stored in device units, so moving an origin later does not move a clip
    // already set.
    const RECT r = to_device(d.state, RECT{left, top, right, bottom});
    // With no user clip there is nothing to cut from, so the first change begins with a
    // practically unlimited region. Excluding a rectangle then leaves everything around it.
    if (!d.state.userClip) d.state.userClip = region_of(RECT{-kFar, -kFar, kFar, kFar});
    if (exclude) {
      d.state.userClip->subtract(r);
    } else {
      d.state.userClip->clip(r);
    }
    // Describes the visible region that results from all the limits together, not the user clip
    // alone. Excluding an area outside the surface can therefore still report SIMPLEREGION.
    return complexity(canvas_of(d).visible);
  });
}

}  // namespace

extern "C" int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return change_clip(dc, left, top, right, bottom, false);
}

extern "C" int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return change_clip(dc, left, top, right, bottom, true);
}

extern "C" int GetClipBox(HDC dc, LPRECT rect) {
  return with_dc<int>(dc, ERROR, [&](DcObject& d) -> int {
    if (rect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    const Region visible = canvas_of(d).visible;
    *rect = visible.isEmpty() ? RECT{0, 0, 0, 0} : to_logical(d.state, visible.bounds());
    return complexity(visible);
  });
}

extern "C" int SelectClipRgn(HDC dc, HRGN region) {
  return with_dc<int>(dc, ERROR, [&](DcObject& d) -> int {
    if (region != nullptr) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return ERROR;
    }
    // Removes only the limit set by the clip calls. The paint clip remains, so drawing during a
    // paint stays confined to it.
    d.state.userClip.reset();
    return complexity(canvas_of(d).visible);
  });
}
