// Bitmaps: creation, loading from RT_BITMAP resources, and transfers between
// DCs by raster operation with or without stretching.
//
// Status: CreateBitmap supports 1, 24 and 32 bits per pixel; run-length
// encoded resources are not implemented (ERROR_CALL_NOT_IMPLEMENTED);
// stretching is always by nearest pixel, whatever the stretch mode.
#include "win32/internal/dib.h"
#include "win32/internal/gdi_object.h"
#include "win32/internal/guard.h"
#include "win32/internal/raster.h"
#include "win32/last_error.h"
#include "win32/resource.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace standin::internal;

namespace {

HBITMAP new_bitmap(int width, int height, WORD bitsPerPixel, std::vector<std::uint32_t> pixels) {
  auto b = std::make_unique<BitmapObject>();
  b->width = width;
  b->height = height;
  b->bitsPerPixel = bitsPerPixel;
  b->pixels = std::move(pixels);
  return static_cast<HBITMAP>(add_object(std::move(b)));
}

bool is_size_allowed(int width, int height) {
  return width >= 0 && height >= 0 &&
         static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <= kMaxBitmapPixels;
}

}  // namespace

extern "C" HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return guarded(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
    if (!is_size_allowed(width, height)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return nullptr;
    }
    if (width == 0 || height == 0) return default_bitmap();
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    std::vector<std::uint32_t> pixels(w * h, 0);
    if (bits != nullptr) {
      const auto* src = static_cast<const std::uint8_t*>(bits);
      // Rows are whole 16-bit words.
      const std::size_t stride = ((w * bitsPerPixel + 15) / 16) * 2;
      for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = src + y * stride;
        for (std::size_t x = 0; x < w; ++x) {
          std::uint32_t& p = pixels[y * w + x];
          if (bitsPerPixel == 1) {
            p = ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? 0x00FFFFFF : 0;
          } else {
            const std::size_t step = bitsPerPixel / 8;
            const std::uint8_t* px = row + x * step;
            p = (static_cast<std::uint32_t>(px[2]) << 16) | (static_cast<std::uint32_t>(px[1]) << 8) | px[0];
          }
        }
      }
    }
    return new_bitmap(width, height, bitsPerPixel == 1 ? 1 : static_cast<WORD>(bitsPerPixel), std::move(pixels));
  });
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  return guarded(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return nullptr;
    if (!is_size_allowed(width, height)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (width == 0 || height == 0) return default_bitmap();
    bool monochrome = false;
    if (d->dcKind == DcKind::kMemory)
      if (BitmapObject* b = find_bitmap(d->state.bitmap)) monochrome = b->isMonochrome();
    return new_bitmap(width, height, monochrome ? 1 : 32,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0));
  });
}

extern "C" HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  return guarded(static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
    HRSRC found = FindResourceA(instance, name, RT_BITMAP);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = LockResource(loaded);
    const DWORD size = SizeofResource(instance, found);
    if (data == nullptr) return nullptr;
    DecodedDib dib;
    switch (decode_dib(data, size, &dib)) {
      case DibStatus::kOk: break;
      case DibStatus::kMalformed: SetLastError(ERROR_INVALID_DATA); return nullptr;
      case DibStatus::kUnsupported: SetLastError(ERROR_CALL_NOT_IMPLEMENTED); return nullptr;
    }
    return new_bitmap(dib.width, dib.height, dib.isMonochrome ? 1 : 32, std::move(dib.pixels));
  });
}

namespace {

// A rectangle given by a corner and a signed size, as [low, high) and
// whether it runs backwards.
struct Span {
  long long low;
  long long length;
  bool reversed;
};

Span span_of(int start, int size) {
  if (size >= 0) return Span{start, size, false};
  return Span{static_cast<long long>(start) + size, -static_cast<long long>(size), true};
}

BOOL blit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
          DWORD rop) {
  DcObject* d = checked_dc(dest);
  if (d == nullptr) return FALSE;
  const bool usesSource = rop_uses_source(rop);
  DcObject* s = nullptr;
  if (usesSource) {
    s = checked_dc(src);
    if (s == nullptr) return FALSE;
  }
  Canvas target = canvas_of(*d);
  if (target.isEmpty()) return TRUE;

  std::uint32_t pattern = 0;
  if (rop_uses_pattern(rop))
    if (BrushObject* b = find_brush(d->state.brush))
      if (const std::optional<COLORREF> c = brush_color(*b)) pattern = stored_value(target, to_pixel(*c));

  const POINT destOrigin = to_device(d->state, POINT{x, y});
  const Span dx = span_of(destOrigin.x, width);
  const Span dy = span_of(destOrigin.y, height);
  if (dx.length == 0 || dy.length == 0) return TRUE;

  // A transfer within one surface reads from a snapshot, so that it sees
  // what was there before.
  Span sx{0, 0, false};
  Span sy{0, 0, false};
  Canvas source;
  std::vector<std::uint32_t> snapshot;
  std::uint32_t sourceBk = 0;
  std::uint32_t destText = to_pixel(d->state.textColor);
  std::uint32_t destBk = to_pixel(d->state.bkColor);
  if (usesSource) {
    const POINT srcOrigin = to_device(s->state, POINT{srcX, srcY});
    sx = span_of(srcOrigin.x, srcWidth);
    sy = span_of(srcOrigin.y, srcHeight);
    if (sx.length == 0 || sy.length == 0) return TRUE;
    source = canvas_of(*s);
    if (source.pixels == nullptr) return TRUE;
    if (source.pixels == target.pixels)
      snapshot.assign(source.pixels, source.pixels + static_cast<std::size_t>(source.width) * source.height);
    sourceBk = to_pixel(s->state.bkColor);
  }
  const bool mirrorX = usesSource && dx.reversed != sx.reversed;
  const bool mirrorY = usesSource && dy.reversed != sy.reversed;

  const RECT destRect{static_cast<LONG>(std::clamp<long long>(dx.low, INT32_MIN, INT32_MAX)),
                      static_cast<LONG>(std::clamp<long long>(dy.low, INT32_MIN, INT32_MAX)),
                      static_cast<LONG>(std::clamp<long long>(dx.low + dx.length, INT32_MIN, INT32_MAX)),
                      static_cast<LONG>(std::clamp<long long>(dy.low + dy.length, INT32_MIN, INT32_MAX))};
  for (const RECT& v : target.visible.rects()) {
    const RECT r = intersect_rects(destRect, v);
    if (is_rect_empty(r)) continue;
    for (LONG py = r.top; py < r.bottom; ++py) {
      long long syPixel = 0;
      if (usesSource) {
        const long long u = ((2 * (py - dy.low) + 1) * sy.length) / (2 * dy.length);
        syPixel = mirrorY ? sy.low + sy.length - 1 - u : sy.low + u;
        syPixel -= source.originY;
        if (syPixel < 0 || syPixel >= source.height) continue;
      }
      std::uint32_t* out = target.pixels + static_cast<std::size_t>(py - target.originY) * target.width;
      for (LONG px = r.left; px < r.right; ++px) {
        std::uint32_t srcPixel = 0;
        if (usesSource) {
          const long long u = ((2 * (px - dx.low) + 1) * sx.length) / (2 * dx.length);
          long long sxPixel = mirrorX ? sx.low + sx.length - 1 - u : sx.low + u;
          sxPixel -= source.originX;
          if (sxPixel < 0 || sxPixel >= source.width) continue;
          const std::uint32_t* from = snapshot.empty() ? source.pixels : snapshot.data();
          srcPixel = from[static_cast<std::size_t>(syPixel) * source.width + static_cast<std::size_t>(sxPixel)];
          if (source.isMonochrome && !target.isMonochrome) {
            srcPixel = srcPixel == 0 ? destText : destBk;
          } else if (!source.isMonochrome && target.isMonochrome) {
            srcPixel = srcPixel == sourceBk ? 0x00FFFFFF : 0;
          }
        }
        std::uint32_t& pixel = out[px - target.originX];
        pixel = stored_value(target, apply_rop3(rop, pattern, srcPixel, pixel));
      }
    }
  }
  return TRUE;
}

}  // namespace

extern "C" BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return guarded(FALSE, [&] { return blit(dest, x, y, width, height, src, srcX, srcY, width, height, rop); });
}

extern "C" BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                           int srcHeight, DWORD rop) {
  return guarded(FALSE, [&] { return blit(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop); });
}
