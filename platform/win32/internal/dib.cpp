// DIB decoding with every size and offset checked against the data.
#include "win32/internal/dib.h"

#include <bit>
#include <cstring>

namespace standin::internal {
namespace {

// Turns a DIB into top-down 0x00RRGGBB pixels. decode_dib parses the header into wide locals, then
// moves one offset past the header, any separate masks and the colour table, comparing each block
// with the bytes left before it advances. read_u16 and read_u32 assemble values byte by byte, so
// the input needs no alignment, and channel scales masked colours. Pixels are built in a local
// object that is moved to the caller at the end.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitfields = 3;

std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// A channel under a bit mask, scaled to 0..255.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
  // countr_zero of 0 is 32, and shifting a 32-bit value by 32 is undefined, so an absent mask
  // leaves here.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask >> shift);
  const std::uint32_t v = (value & mask) >> shift;
  // A full 32-bit mask takes its own branch because 1u << 32 is undefined.
  const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  if (max == 0) return 0;
  // Adding max / 2 rounds to nearest, and 64 bits hold v * 255 for a v of up to 32 bits. Under a
  // five-bit mask, 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
}

}  // namespace

DibStatus decode_dib(const void* data, std::size_t size, DecodedDib* out) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bytes == nullptr || size < 12) return DibStatus::kMalformed;
  const std::uint32_t headerSize = read_u32(bytes);
  // Besides bounding the header reads, this keeps size - offset from wrapping below.
  if (headerSize > size) return DibStatus::kMalformed;

  long long width = 0;
  long long height = 0;
  unsigned planes = 0;
  unsigned bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::size_t paletteEntrySize = 4;
  std::size_t offset = headerSize;
  std::uint32_t masks[3] = {0, 0, 0};

  if (headerSize == 12) {
    // The OS/2 core header: 16-bit sizes, three-byte colour entries.
    width = read_u16(bytes + 4);
    height = read_u16(bytes + 6);
    planes = read_u16(bytes + 8);
    bitCount = read_u16(bytes + 10);
    paletteEntrySize = 3;
  } else if (headerSize >= 40) {
    width = static_cast<std::int32_t>(read_u32(bytes + 4));
    // The signed cast preserves a negative height, which marks top-down rows; the 64-bit variable
    // lets even -2147483648 be negated later.
    height = static_cast<std::int32_t>(read_u32(bytes + 8));
    planes = read_u16(bytes + 12);
    bitCount = read_u16(bytes + 14);
    compression = read_u32(bytes + 16);
    colorsUsed = read_u32(bytes + 32);
    if (compression == kBitfields) {
      // Headers of 52 bytes or more contain the masks at byte 40, so offset stays put; only
      // separate masks move it.
      if (headerSize >= 52) {
        for (int i = 0; i < 3; ++i) masks[i] = read_u32(bytes + 40 + 4 * i);
      } else {
        // A plain information header is followed by the three masks.
        if (size - offset < 12) return DibStatus::kMalformed;
        for (int i = 0; i < 3; ++i) masks[i] = read_u32(bytes + offset + 4 * i);
        offset += 12;
      }
    }
  } else {
    return DibStatus::kMalformed;
  }

  // Tested before planes and bit count, so these formats report kUnsupported whatever those fields
  // hold.
  if (compression == 1 || compression == 2 || compression == 4 || compression == 5) return DibStatus::kUnsupported;
  if (compression != kRgb && compression != kBitfields) return DibStatus::kMalformed;
  if (compression == kBitfields && bitCount != 16 && bitCount != 32) return DibStatus::kMalformed;
  if (planes != 1) return DibStatus::kMalformed;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return DibStatus::kMalformed;
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // The sign tests come first so that the casts see positive values. Neither factor exceeds 2^31,
  // so the 64-bit product cannot overflow.
  if (width <= 0 || height <= 0 || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > kMaxBitmapPixels)
    return DibStatus::kMalformed;

  // The colour table: indexed formats need one; others may carry one.
  std::size_t paletteCount = colorsUsed;
  if (bitCount <= 8) {
    const std::size_t full = std::size_t{1} << bitCount;
    // Zero means a full table, so 4 bits per pixel gives 16 entries.
    if (paletteCount == 0) paletteCount = full;
    if (paletteCount > full) return DibStatus::kMalformed;
  }
  // Dividing the remaining bytes avoids a product that could overflow. Above 8 bits the table is
  // not used for colours but must still be skipped to reach the pixels.
  if (paletteCount > (size - offset) / paletteEntrySize) return DibStatus::kMalformed;
  const std::uint8_t* palette = bytes + offset;
  offset += paletteCount * paletteEntrySize;
  auto palette_color = [&](std::size_t index) -> std::uint32_t {
    // A table may be shorter than the pixel values allow: with 10 entries at 4 bits, index 12
    // becomes black.
    if (index >= paletteCount) return 0;
    const std::uint8_t* e = palette + index * paletteEntrySize;
    return (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
  };

  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height);
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
  // bytes.
  const std::size_t stride = ((w * bitCount + 31) / 32) * 4;
  if (stride != 0 && h > (size - offset) / stride) return DibStatus::kMalformed;
  const std::uint8_t* bits = bytes + offset;

  // Uncompressed 16-bit pixels carry no masks and use five bits per channel.
  if (bitCount == 16 && compression == kRgb) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }

  DecodedDib dib;
  dib.width = static_cast<int>(w);
  dib.height = static_cast<int>(h);
  dib.pixels.assign(w * h, 0);
  for (std::size_t row = 0; row < h; ++row) {
    // Bottom-up data stores the last row first: with h = 3, output row 0 reads stored row 2.
    const std::uint8_t* src = bits + (topDown ? row : h - 1 - row) * stride;
    std::uint32_t* dst = dib.pixels.data() + row * w;
    for (std::size_t x = 0; x < w; ++x) {
      switch (bitCount) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: dst[x] = palette_color((src[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: dst[x] = palette_color((src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F); break;
        case 8: dst[x] = palette_color(src[x]); break;
        case 16: {
          const std::uint32_t v = read_u16(src + 2 * x);
          dst[x] = (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
          break;
        }
        case 24: dst[x] = (static_cast<std::uint32_t>(src[3 * x + 2]) << 16) | (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x]; break;
        case 32: {
          const std::uint32_t v = read_u32(src + 4 * x);
          dst[x] = compression == kBitfields
                       ? (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2])
                       : v & 0x00FFFFFF;
          break;
        }
      }
    }
  }
  // Either colour order passes, since palette indexes were already resolved to colours; a
  // one-entry table does not count.
  if (bitCount == 1 && paletteCount == 2) {
    const std::uint32_t a = palette_color(0);
    const std::uint32_t b = palette_color(1);
    auto bw = [](std::uint32_t c) { return c == 0 || c == 0x00FFFFFF; };
    dib.isMonochrome = bw(a) && bw(b);
  }
  *out = std::move(dib);
  return DibStatus::kOk;
}

}  // namespace standin::internal
