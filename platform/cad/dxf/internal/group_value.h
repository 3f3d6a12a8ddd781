// Typed group values: what a group code's value is (by the ranges of the DXF
// format) and the parsers that turn the value text into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/tokenizer.h"

namespace standin::internal {

enum class DxfValueKind {
  kString,   // 0-9, 100-102, 300-309, 410-419, 430-439, 470-479, 999, 1000-1003
  kReal,     // 10-59, 110-149, 210-239, 460-469, 1010-1059
  kInt16,    // 60-79, 170-179, 270-289, 370-389, 400-409, 1060-1070
  kInt32,    // 90-99, 420-429, 440-459, 1071
  kInt64,    // 160-169
  kBool,     // 290-299
  kHandle,   // 5, 105, 320-369, 390-399, 480-481, 1005
  kBinary,   // 310-319, 1004: hexadecimal chunks
  kUnknown,  // codes the format does not define
};

DxfValueKind dxf_value_kind(int code);

// Value parsers. Blanks around the number are allowed; anything else in the
// text gives nullopt. Reals must be finite. Known producer quirks (see
// producer_quirks.h) are absorbed by the parsers, not by their callers.
std::optional<double> parse_real(std::string_view text);
std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t min, std::int64_t max);
// A handle: 1 to 16 hexadecimal digits; "0" is the null handle.
std::optional<std::uint64_t> parse_handle(std::string_view text);

// The same parsers over a group, failing with the group's line, what the
// code needs and the value found.
DxfStatus read_real(const DxfGroup& group, double& value);
DxfStatus read_int16(const DxfGroup& group, std::int16_t& value);
DxfStatus read_int32(const DxfGroup& group, std::int32_t& value);
DxfStatus read_bool(const DxfGroup& group, bool& value);
DxfStatus read_handle(const DxfGroup& group, std::uint64_t& value);

// `text` without leading and trailing blanks (space, tab, CR). Inline: it is
// asked of nearly every value, which rarely has any.
inline std::string_view trim_blanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  if (text.empty() || (!blank(text.front()) && !blank(text.back()))) return text;
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace standin::internal
