// Pixel operations on a DC's canvas, each confined to the canvas's visible
// region; coordinates are device coordinates.
#pragma once

#include "win32/internal/gdi_object.h"

#include <cstdint>

namespace standin::internal {

struct GlyphImage;

// The value a pixel of this colour is stored as: a monochrome canvas keeps
// white for light colours and black for dark ones.
std::uint32_t stored_value(const Canvas& canvas, std::uint32_t pixel);

void fill_rect(Canvas& canvas, const RECT& rect, std::uint32_t pixel);
// Inverts the pixels of rect whose (x + y) is even: a dotted pattern that a
// second call removes.
void invert_dotted(Canvas& canvas, const RECT& rect);
bool put_pixel(Canvas& canvas, int x, int y, std::uint32_t pixel);
bool read_pixel(const Canvas& canvas, int x, int y, std::uint32_t& pixel);
// Blends a glyph whose pen position is (penX, baseline) in colour, limited
// to clip as well when given.
void blend_glyph(Canvas& canvas, const GlyphImage& glyph, int penX, int baseline, std::uint32_t pixel,
                 const RECT* clip);
// A line from (x0, y0) to (x1, y1), the end point excluded, width pixels
// wide; dashes (on and off lengths, 0-terminated, nullptr: solid) apply at
// width 1.
void draw_line(Canvas& canvas, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel,
               const int* dashes);

// Applies the ternary raster operation rop (its index byte) to pattern,
// source and destination pixels.
std::uint32_t apply_rop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
// Whether the operation reads the source / the pattern.
bool rop_uses_source(DWORD rop);
bool rop_uses_pattern(DWORD rop);

// Intersection of two regions.
Region intersect_regions(const Region& a, const Region& b);
Region region_of(const RECT& rect);

}  // namespace standin::internal
