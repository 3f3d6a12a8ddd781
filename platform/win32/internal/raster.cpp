// Pixel operations: fills, glyph blending, lines and raster operations on
// 0x00RRGGBB pixels within a canvas's visible region.
#include "win32/internal/raster.h"

#include "win32/internal/font_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace standin::internal {
namespace {

bool contains(const Region& region, int x, int y) {
  for (const RECT& r : region.rects())
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

std::uint32_t* pixel_at(Canvas& canvas, int x, int y) {
  return canvas.pixels + static_cast<std::size_t>(y - canvas.originY) * canvas.width + (x - canvas.originX);
}

std::uint32_t blend(std::uint32_t dest, std::uint32_t src, unsigned coverage) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((dest >> shift) & 0xFF);
    const int s = static_cast<int>((src >> shift) & 0xFF);
    const int v = d + ((s - d) * static_cast<int>(coverage) + 127) / 255;
    out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

}  // namespace

std::uint32_t stored_value(const Canvas& canvas, std::uint32_t pixel) {
  if (!canvas.isMonochrome) return pixel & 0x00FFFFFF;
  const unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  return sum >= 3 * 128 ? 0x00FFFFFF : 0;
}

Region region_of(const RECT& rect) {
  Region r;
  r.add(rect);
  return r;
}

Region intersect_regions(const Region& a, const Region& b) {
  Region out;
  for (const RECT& ra : a.rects())
    for (const RECT& rb : b.rects()) out.add(intersect_rects(ra, rb));
  return out;
}

void fill_rect(Canvas& canvas, const RECT& rect, std::uint32_t pixel) {
  if (canvas.isEmpty()) return;
  const std::uint32_t value = stored_value(canvas, pixel);
  for (const RECT& v : canvas.visible.rects()) {
    const RECT r = intersect_rects(rect, v);
    if (is_rect_empty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) std::fill(pixel_at(canvas, r.left, y), pixel_at(canvas, r.right, y), value);
  }
}

void invert_dotted(Canvas& canvas, const RECT& rect) {
  if (canvas.isEmpty()) return;
  for (const RECT& v : canvas.visible.rects()) {
    const RECT r = intersect_rects(rect, v);
    if (is_rect_empty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (((x + y) & 1) == 0) *pixel_at(canvas, x, y) ^= 0x00FFFFFF;
  }
}

bool put_pixel(Canvas& canvas, int x, int y, std::uint32_t pixel) {
  if (canvas.isEmpty() || !contains(canvas.visible, x, y)) return false;
  *pixel_at(canvas, x, y) = stored_value(canvas, pixel);
  return true;
}

bool read_pixel(const Canvas& canvas, int x, int y, std::uint32_t& pixel) {
  if (canvas.isEmpty() || !contains(canvas.visible, x, y)) return false;
  pixel = canvas.pixels[static_cast<std::size_t>(y - canvas.originY) * canvas.width + (x - canvas.originX)];
  return true;
}

void blend_glyph(Canvas& canvas, const GlyphImage& glyph, int penX, int baseline, std::uint32_t pixel,
                 const RECT* clip) {
  if (canvas.isEmpty() || glyph.width == 0 || glyph.rows == 0) return;
  const int left = penX + glyph.left;
  const int top = baseline - glyph.top;
  RECT box{left, top, left + glyph.width, top + glyph.rows};
  if (clip != nullptr) box = intersect_rects(box, *clip);
  const std::uint32_t color = pixel & 0x00FFFFFF;
  for (const RECT& v : canvas.visible.rects()) {
    const RECT r = intersect_rects(box, v);
    if (is_rect_empty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint8_t* row = glyph.coverage.data() + static_cast<std::size_t>(y - top) * glyph.width;
      std::uint32_t* out = pixel_at(canvas, r.left, y);
      for (int x = r.left; x < r.right; ++x, ++out) {
        const unsigned c = row[x - left];
        if (c == 0) continue;
        if (canvas.isMonochrome) {
          if (c >= 128) *out = stored_value(canvas, color);
        } else {
          *out = c == 255 ? color : blend(*out, color, c);
        }
      }
    }
  }
}

void draw_line(Canvas& canvas, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel, const int* dashes) {
  if (canvas.isEmpty()) return;
  const RECT bounds = canvas.visible.bounds();
  const int reach = std::max(1, width);
  // Nothing to do for a line that passes nowhere near the visible part.
  if (std::max(x0, x1) + reach < bounds.left || std::min(x0, x1) - reach >= bounds.right ||
      std::max(y0, y1) + reach < bounds.top || std::min(y0, y1) - reach >= bounds.bottom)
    return;
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  long long x = x0;
  long long y = y0;
  int dashIndex = 0;
  int dashLeft = dashes != nullptr ? dashes[0] : 0;
  const int half = width > 1 ? width / 2 : 0;
  long long steps = std::max(dx, -dy);
  while (steps-- > 0) {
    const bool on = dashes == nullptr || (dashIndex % 2) == 0;
    if (on && x > INT32_MIN / 2 && x < INT32_MAX / 2 && y > INT32_MIN / 2 && y < INT32_MAX / 2) {
      const int px = static_cast<int>(x);
      const int py = static_cast<int>(y);
      if (width <= 1) {
        put_pixel(canvas, px, py, pixel);
      } else {
        fill_rect(canvas, RECT{px - half, py - half, px - half + width, py - half + width}, pixel);
      }
    }
    if (dashes != nullptr && --dashLeft <= 0) {
      ++dashIndex;
      if (dashes[dashIndex] == 0) dashIndex = 0;
      dashLeft = dashes[dashIndex];
    }
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

std::uint32_t apply_rop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
  const unsigned index = (rop >> 16) & 0xFF;
  std::uint32_t out = 0;
  // Bit (P << 2 | S << 1 | D) of the index gives the result for that
  // combination of pattern, source and destination bits.
  for (unsigned n = 0; n < 8; ++n) {
    if ((index & (1u << n)) == 0) continue;
    const std::uint32_t p = (n & 4) != 0 ? pattern : ~pattern;
    const std::uint32_t s = (n & 2) != 0 ? source : ~source;
    const std::uint32_t d = (n & 1) != 0 ? dest : ~dest;
    out |= p & s & d;
  }
  return out & 0x00FFFFFF;
}

bool rop_uses_source(DWORD rop) {
  const unsigned index = (rop >> 16) & 0xFF;
  // The source matters when the result differs between S = 0 and S = 1.
  return ((index >> 2) & 0x33) != (index & 0x33);
}

bool rop_uses_pattern(DWORD rop) {
  const unsigned index = (rop >> 16) & 0xFF;
  return ((index >> 4) & 0x0F) != (index & 0x0F);
}

}  // namespace standin::internal
