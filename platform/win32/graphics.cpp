// Shapes and pixels: rectangles filled and framed, lines, the classic
// three-dimensional edges, focus rectangles, and single pixels.
//
// Status: DrawEdge's BF_DIAGONAL is not implemented (ERROR_CALL_NOT_IMPLEMENTED);
// BF_SOFT draws as without it.
#include "win32/internal/gdi_object.h"
#include "win32/internal/guard.h"
#include "win32/internal/raster.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"

#include <algorithm>
#include <utility>

using namespace standin::internal;

namespace {

RECT normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

std::uint32_t sys_pixel(int index) { return to_pixel(GetSysColor(index)); }

// A one-pixel frame inside rect (device coordinates).
void frame(Canvas& canvas, const RECT& r, std::uint32_t pixel) {
  if (is_rect_empty(r)) return;
  fill_rect(canvas, RECT{r.left, r.top, r.right, r.top + 1}, pixel);
  fill_rect(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
  fill_rect(canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
  fill_rect(canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
}

const int* dashes_of(UINT style) {
  static constexpr int kDash[] = {18, 6, 0};
  static constexpr int kDot[] = {3, 3, 0};
  static constexpr int kDashDot[] = {9, 6, 3, 6, 0};
  static constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3, 0};
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return nullptr;
  }
}

// One ring of an edge: top and left in one colour, bottom and right in the
// other, on the sides flags names; rect shrinks by the ring.
void edge_ring(Canvas& canvas, RECT& r, UINT flags, std::uint32_t topLeft, std::uint32_t bottomRight) {
  if (is_rect_empty(r)) return;
  if ((flags & BF_TOP) != 0) fill_rect(canvas, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
  if ((flags & BF_LEFT) != 0) fill_rect(canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  if ((flags & BF_BOTTOM) != 0) fill_rect(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if ((flags & BF_RIGHT) != 0) fill_rect(canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  if ((flags & BF_TOP) != 0) ++r.top;
  if ((flags & BF_LEFT) != 0) ++r.left;
  if ((flags & BF_BOTTOM) != 0) --r.bottom;
  if ((flags & BF_RIGHT) != 0) --r.right;
}

}  // namespace

extern "C" int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return guarded(0, [&]() -> int {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return 0;
    BrushObject* b = brush_from_argument(brush);
    if (rect == nullptr || b == nullptr) {
      SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
      return 0;
    }
    const std::optional<COLORREF> color = brush_color(*b);
    if (!color) return 1;
    Canvas canvas = canvas_of(*d);
    fill_rect(canvas, to_device(d->state, *rect), to_pixel(*color));
    return 1;
  });
}

extern "C" int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return guarded(0, [&]() -> int {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return 0;
    BrushObject* b = brush_from_argument(brush);
    if (rect == nullptr || b == nullptr) {
      SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
      return 0;
    }
    const std::optional<COLORREF> color = brush_color(*b);
    if (!color) return 1;
    Canvas canvas = canvas_of(*d);
    frame(canvas, to_device(d->state, *rect), to_pixel(*color));
    return 1;
  });
}

extern "C" BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    const RECT r = to_device(d->state, normalized(RECT{left, top, right, bottom}));
    Canvas canvas = canvas_of(*d);
    PenObject* pen = find_pen(d->state.pen);
    const bool outlined = pen != nullptr && (pen->pen.lopnStyle & PS_STYLE_MASK) != PS_NULL;
    if (BrushObject* b = find_brush(d->state.brush)) {
      if (const std::optional<COLORREF> color = brush_color(*b)) {
        // Without an outline the filled area leaves out the right and bottom
        // edges.
        const RECT inside = outlined ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                                     : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
        fill_rect(canvas, inside, to_pixel(*color));
      }
    }
    if (outlined) {
      const std::uint32_t pixel = to_pixel(pen->pen.lopnColor);
      const int width = std::max<LONG>(1, pen->pen.lopnWidth.x);
      RECT ring = r;
      for (int i = 0; i < width && !is_rect_empty(ring); ++i) {
        frame(canvas, ring, pixel);
        ring = RECT{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
      }
    }
    return TRUE;
  });
}

extern "C" BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    if (previous != nullptr) *previous = d->state.position;
    d->state.position = POINT{x, y};
    return TRUE;
  });
}

extern "C" BOOL LineTo(HDC dc, int x, int y) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    const POINT from = to_device(d->state, d->state.position);
    const POINT to = to_device(d->state, POINT{x, y});
    d->state.position = POINT{x, y};
    PenObject* pen = find_pen(d->state.pen);
    if (pen == nullptr || (pen->pen.lopnStyle & PS_STYLE_MASK) == PS_NULL) return TRUE;
    const int width = std::max<LONG>(1, pen->pen.lopnWidth.x);
    Canvas canvas = canvas_of(*d);
    draw_line(canvas, from.x, from.y, to.x, to.y, width, to_pixel(pen->pen.lopnColor),
              width == 1 ? dashes_of(pen->pen.lopnStyle) : nullptr);
    return TRUE;
  });
}

extern "C" BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    if (rect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if ((flags & BF_DIAGONAL) != 0) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return FALSE;
    }
    Canvas canvas = canvas_of(*d);
    RECT r = to_device(d->state, *rect);
    const bool mono = (flags & BF_MONO) != 0;
    const bool flat = (flags & BF_FLAT) != 0;
    if ((edge & BDR_OUTER) != 0) {
      std::uint32_t tl = 0;
      std::uint32_t br = 0;
      if (mono) {
        tl = br = sys_pixel(COLOR_WINDOWFRAME);
      } else if (flat) {
        tl = br = sys_pixel(COLOR_BTNSHADOW);
      } else if ((edge & BDR_RAISEDOUTER) != 0) {
        tl = sys_pixel(COLOR_3DLIGHT);
        br = sys_pixel(COLOR_3DDKSHADOW);
      } else {
        tl = sys_pixel(COLOR_BTNSHADOW);
        br = sys_pixel(COLOR_BTNHIGHLIGHT);
      }
      edge_ring(canvas, r, flags, tl, br);
    }
    if ((edge & BDR_INNER) != 0) {
      std::uint32_t tl = 0;
      std::uint32_t br = 0;
      if (mono) {
        tl = br = sys_pixel(COLOR_WINDOW);
      } else if (flat) {
        tl = br = sys_pixel(COLOR_BTNFACE);
      } else if ((edge & BDR_RAISEDINNER) != 0) {
        tl = sys_pixel(COLOR_BTNHIGHLIGHT);
        br = sys_pixel(COLOR_BTNSHADOW);
      } else {
        tl = sys_pixel(COLOR_3DDKSHADOW);
        br = sys_pixel(COLOR_3DLIGHT);
      }
      edge_ring(canvas, r, flags, tl, br);
    }
    if ((flags & BF_MIDDLE) != 0) fill_rect(canvas, r, sys_pixel(mono ? COLOR_WINDOW : COLOR_BTNFACE));
    if ((flags & BF_ADJUST) != 0) *rect = to_logical(d->state, r);
    return TRUE;
  });
}

extern "C" BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  return guarded(FALSE, [&]() -> BOOL {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return FALSE;
    if (rect == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    Canvas canvas = canvas_of(*d);
    const RECT r = to_device(d->state, normalized(*rect));
    if (is_rect_empty(r)) return TRUE;
    // Each side once, so that corners are not inverted twice.
    invert_dotted(canvas, RECT{r.left, r.top, r.right, r.top + 1});
    if (r.bottom - r.top > 1) invert_dotted(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - r.top > 2) {
      invert_dotted(canvas, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
      if (r.right - r.left > 1) invert_dotted(canvas, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    return TRUE;
  });
}

extern "C" COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  return guarded(static_cast<COLORREF>(CLR_INVALID), [&]() -> COLORREF {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return CLR_INVALID;
    Canvas canvas = canvas_of(*d);
    const POINT p = to_device(d->state, POINT{x, y});
    if (!put_pixel(canvas, p.x, p.y, to_pixel(color))) return CLR_INVALID;
    return to_colorref(stored_value(canvas, to_pixel(color)));
  });
}

extern "C" COLORREF GetPixel(HDC dc, int x, int y) {
  return guarded(static_cast<COLORREF>(CLR_INVALID), [&]() -> COLORREF {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return CLR_INVALID;
    const Canvas canvas = canvas_of(*d);
    const POINT p = to_device(d->state, POINT{x, y});
    std::uint32_t pixel = 0;
    if (!read_pixel(canvas, p.x, p.y, pixel)) return CLR_INVALID;
    return to_colorref(pixel);
  });
}
