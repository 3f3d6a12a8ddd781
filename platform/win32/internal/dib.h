// Device-independent bitmaps as resources hold them: an information header,
// a colour table and rows of pixels, read from untrusted bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin::internal {

enum class DibStatus {
  kOk,
  kMalformed,    // truncated, inconsistent or out-of-range data
  kUnsupported,  // valid but not implemented (run-length encoding, JPEG, PNG)
};

struct DecodedDib {
  int width = 0;
  int height = 0;
  // A 1-bit DIB whose colour table is black and white.
  bool isMonochrome = false;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// Reads a DIB (BITMAPCOREHEADER or BITMAPINFOHEADER and its later versions;
// 1, 4, 8, 16, 24 or 32 bits per pixel; BI_RGB or BI_BITFIELDS; bottom-up
// or top-down). Nothing is read outside data[0, size). *out is written only
// on kOk.
[[nodiscard]] DibStatus decode_dib(const void* data, std::size_t size, DecodedDib* out);

// The most pixels a bitmap may have (256 MB of 32-bit pixels).
constexpr std::size_t kMaxBitmapPixels = std::size_t{1} << 26;

}  // namespace standin::internal
