// The binary twin of ASCII DXF text for tests: the same groups, each value
// stored by its code's type as a binary DXF writer stores it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cad/dxf/internal/binary_dxf.h"
#include "cad/dxf/internal/group_value.h"

namespace standin::test {

enum class CodeSize { kOneByte, kTwoBytes };

inline void append_little_endian(std::string& out, std::uint64_t bits, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// `ascii` must be well formed group by group (code lines, values that
// parse for their codes); its last value may lack its line feed.
inline std::string binary_dxf(std::string_view ascii, CodeSize codes) {
  using internal::DxfValueKind;
  std::string out(internal::kBinaryDxfSentinel);
  std::size_t pos = 0;
  auto next_line = [&]() {
    const std::size_t end = ascii.find('\n', pos);
    std::string line(ascii.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? ascii.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  while (pos < ascii.size()) {
    const int code = std::atoi(next_line().c_str());
    const std::string value = next_line();
    if (codes == CodeSize::kTwoBytes) {
      append_little_endian(out, static_cast<std::uint16_t>(code), 2);
    } else if (code >= 0 && code < 255) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(255);
      append_little_endian(out, static_cast<std::uint16_t>(code), 2);
    }
    switch (internal::dxf_value_kind(code)) {
      case DxfValueKind::kReal: {
        const double real = std::strtod(value.c_str(), nullptr);
        std::uint64_t bits;
        std::memcpy(&bits, &real, sizeof bits);
        append_little_endian(out, bits, 8);
        break;
      }
      case DxfValueKind::kInt16:
        append_little_endian(out, static_cast<std::uint64_t>(std::strtoll(value.c_str(), nullptr, 10)), 2);
        break;
      case DxfValueKind::kInt32:
        append_little_endian(out, static_cast<std::uint64_t>(std::strtoll(value.c_str(), nullptr, 10)), 4);
        break;
      case DxfValueKind::kInt64:
        append_little_endian(out, static_cast<std::uint64_t>(std::strtoll(value.c_str(), nullptr, 10)), 8);
        break;
      case DxfValueKind::kBool:
        out += static_cast<char>(std::atoi(value.c_str()));
        break;
      case DxfValueKind::kBinary:
        out += static_cast<char>(value.size() / 2);
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
          out += static_cast<char>(std::strtol(value.substr(i, 2).c_str(), nullptr, 16));
        }
        break;
      default:
        out += value;
        out += '\0';
        break;
    }
  }
  return out;
}

}  // namespace standin::test
