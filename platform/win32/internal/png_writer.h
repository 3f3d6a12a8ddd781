// PNG files of 0x00RRGGBB pixels (8-bit RGB, no interlacing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin::internal {

// Writes the picture to path through a temporary file in the same folder
// and a rename, so that path holds either its old contents or the whole new
// picture. false when the picture is empty or the file cannot be written.
[[nodiscard]] bool write_png(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

// The bytes of the PNG file write_png writes (empty for an empty picture).
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace standin::internal
