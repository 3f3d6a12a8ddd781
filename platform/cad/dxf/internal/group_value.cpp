// Group value kinds by code range, and the number parsers of the reader.
#include "cad/dxf/internal/group_value.h"

#include <charconv>
#include <cmath>

#include "cad/dxf/internal/producer_quirks.h"

namespace standin::internal {

DxfValueKind dxf_value_kind(int code) {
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
  if (code >= 420 && code <= 459) return DxfValueKind::kInt32;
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

std::string_view trim_blanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

std::optional<double> parse_real(std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  double value = 0.0;
  const char* first = trimmed.data();
  const char* last = trimmed.data() + trimmed.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last) return quirk_parse_real(trimmed);
  // "nan" and "inf" parse, but no drawing value may be either.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t min, std::int64_t max) {
  const std::string_view trimmed = trim_blanks(text);
  std::int64_t value = 0;
  const char* first = trimmed.data();
  const char* last = trimmed.data() + trimmed.size();
  if (first < last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) {
    std::optional<std::int64_t> quirk = quirk_parse_integer(trimmed);
    if (!quirk) return std::nullopt;
    value = *quirk;
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  if (trimmed.empty() || trimmed.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : trimmed) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    value = (value << 4) | digit;
  }
  return value;
}

DxfStatus read_real(const DxfGroup& group, double& value) {
  std::optional<double> parsed = parse_real(group.value);
  if (!parsed) {
    return DxfStatus::failure(group.line, "a real number for group " + std::to_string(group.code),
                              group.value);
  }
  value = *parsed;
  return DxfStatus::ok();
}

DxfStatus read_int16(const DxfGroup& group, std::int16_t& value) {
  std::optional<std::int64_t> parsed = parse_integer(group.value, INT16_MIN, INT16_MAX);
  if (!parsed) parsed = quirk_unsigned_int16(group.value);
  if (!parsed) {
    return DxfStatus::failure(group.line,
                              "a 16-bit integer for group " + std::to_string(group.code),
                              group.value);
  }
  value = static_cast<std::int16_t>(*parsed);
  return DxfStatus::ok();
}

DxfStatus read_int32(const DxfGroup& group, std::int32_t& value) {
  std::optional<std::int64_t> parsed = parse_integer(group.value, INT32_MIN, INT32_MAX);
  if (!parsed) parsed = quirk_unsigned_int32(group.value);
  if (!parsed) {
    return DxfStatus::failure(group.line,
                              "a 32-bit integer for group " + std::to_string(group.code),
                              group.value);
  }
  value = static_cast<std::int32_t>(*parsed);
  return DxfStatus::ok();
}

DxfStatus read_bool(const DxfGroup& group, bool& value) {
  std::optional<std::int64_t> parsed = parse_integer(group.value, INT16_MIN, INT16_MAX);
  if (!parsed) {
    return DxfStatus::failure(group.line, "0 or 1 for group " + std::to_string(group.code),
                              group.value);
  }
  value = *parsed != 0;
  return DxfStatus::ok();
}

DxfStatus read_handle(const DxfGroup& group, std::uint64_t& value) {
  std::optional<std::uint64_t> parsed = parse_handle(group.value);
  if (!parsed) {
    return DxfStatus::failure(group.line,
                              "a handle (hexadecimal) for group " + std::to_string(group.code),
                              group.value);
  }
  value = *parsed;
  return DxfStatus::ok();
}

}  // namespace standin::internal
