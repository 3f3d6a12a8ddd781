// Typed group values: what a group code's value is (by the ranges of the DXF
// format) and the parsers that turn the value text into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cad/dxf/internal/read_status.h"
#include "cad/dxf/internal/tokenizer.h"

namespace standin::internal {

// The value types of the DXF reference's table of group codes, range by
// range. "Long" (450-459) is a 32-bit integer, as RTLONG is.
enum class DxfValueKind {
  kString,   // 0-9, 100-102, 300-309, 410-419, 430-439, 470-479, 999, 1000-1003, 1006-1009
  kReal,     // 10-59, 110-149, 210-239, 460-469, 1010-1059
  kInt16,    // 60-79, 170-179, 270-289, 370-389, 400-409, 1060-1070
  kInt32,    // 90-99, 420-429, 440-449, 450-459, 1071
  kInt64,    // 160-169
  kBool,     // 290-299
  kHandle,   // 5, 105, 320-369, 390-399, 480-481, 1005
  kBinary,   // 310-319, 1004: hexadecimal chunks
  kUnknown,  // codes the format does not define
};

namespace detail {
constexpr DxfValueKind value_kind_by_range(int code) {
  if (code >= 0 && code <= 9) return code == 5 ? DxfValueKind::kHandle : DxfValueKind::kString;
  if (code >= 10 && code <= 59) return DxfValueKind::kReal;
  if (code >= 60 && code <= 79) return DxfValueKind::kInt16;
  if (code >= 90 && code <= 99) return DxfValueKind::kInt32;
  if (code >= 100 && code <= 102) return DxfValueKind::kString;
  if (code == 105) return DxfValueKind::kHandle;
  if (code >= 110 && code <= 149) return DxfValueKind::kReal;
  if (code >= 160 && code <= 169) return DxfValueKind::kInt64;
  if (code >= 170 && code <= 179) return DxfValueKind::kInt16;
  if (code >= 210 && code <= 239) return DxfValueKind::kReal;
  if (code >= 270 && code <= 289) return DxfValueKind::kInt16;
  if (code >= 290 && code <= 299) return DxfValueKind::kBool;
  if (code >= 300 && code <= 309) return DxfValueKind::kString;
  if (code >= 310 && code <= 319) return DxfValueKind::kBinary;
  if (code >= 320 && code <= 369) return DxfValueKind::kHandle;
  if (code >= 370 && code <= 389) return DxfValueKind::kInt16;
  if (code >= 390 && code <= 399) return DxfValueKind::kHandle;
  if (code >= 400 && code <= 409) return DxfValueKind::kInt16;
  if (code >= 410 && code <= 419) return DxfValueKind::kString;
  if (code >= 420 && code <= 429) return DxfValueKind::kInt32;
  if (code >= 430 && code <= 439) return DxfValueKind::kString;
  if (code >= 440 && code <= 459) return DxfValueKind::kInt32;
  if (code >= 460 && code <= 469) return DxfValueKind::kReal;
  if (code >= 470 && code <= 479) return DxfValueKind::kString;
  if (code >= 480 && code <= 481) return DxfValueKind::kHandle;
  if (code == 999) return DxfValueKind::kString;
  if (code >= 1000 && code <= 1003) return DxfValueKind::kString;
  if (code == 1004) return DxfValueKind::kBinary;
  if (code == 1005) return DxfValueKind::kHandle;
  if (code >= 1006 && code <= 1009) return DxfValueKind::kString;
  if (code >= 1010 && code <= 1059) return DxfValueKind::kReal;
  if (code >= 1060 && code <= 1070) return DxfValueKind::kInt16;
  if (code == 1071) return DxfValueKind::kInt32;
  return DxfValueKind::kUnknown;
}

// The kinds of every code the format defines, looked up once per group.
inline constexpr int kKnownCodes = 1072;
struct KindTable {
  DxfValueKind kinds[kKnownCodes];
  constexpr KindTable() : kinds() {
    for (int code = 0; code < kKnownCodes; ++code) kinds[code] = value_kind_by_range(code);
  }
};
inline constexpr KindTable kKindTable;
}  // namespace detail

inline DxfValueKind dxf_value_kind(int code) {
  return code >= 0 && code < detail::kKnownCodes ? detail::kKindTable.kinds[code] : DxfValueKind::kUnknown;
}

// Value parsers. Blanks around the number are allowed; anything else in the
// text gives nullopt. Reals must be finite. Known producer quirks (see
// producer_quirks.h) are absorbed by the parsers, not by their callers.
std::optional<double> parse_real(std::string_view text);
std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t min, std::int64_t max);
// The common form of a real only ("-1234.5", no blanks, no exponent, at
// most fifteen digits), as parse_real reads it; false for anything else,
// which parse_real then decides. Bytes from `readableBegin` on may be read
// before the text (the file before it), which spares copying it.
namespace detail {
// parse_real_fast where the sixteen bytes before `end` (the text's end) are
// readable, and where they may not be.
bool parse_short_decimal(const char* end, std::size_t size, double& value);
bool parse_short_decimal_copied(std::string_view text, double& value);
}  // namespace detail
inline bool parse_real_fast(std::string_view text, const char* readableBegin, double& value) {
  const char* end = text.data() + text.size();
  if (end - readableBegin >= 16) return detail::parse_short_decimal(end, text.size(), value);
  return detail::parse_short_decimal_copied(text, value);
}
// A handle: 1 to 16 hexadecimal digits; "0" is the null handle. With
// `readableBegin`, bytes from there on may be read before the text, as
// parse_real_fast does.
std::optional<std::uint64_t> parse_handle(std::string_view text, const char* readableBegin = nullptr);

// The same parsers over a group, failing with the group's line, what the
// code needs and the value found.
DxfStatus read_real(const DxfGroup& group, double& value);
DxfStatus read_int16(const DxfGroup& group, std::int16_t& value);
DxfStatus read_int32(const DxfGroup& group, std::int32_t& value);
DxfStatus read_bool(const DxfGroup& group, bool& value);
DxfStatus read_handle(const DxfGroup& group, std::uint64_t& value, const char* readableBegin = nullptr);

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
