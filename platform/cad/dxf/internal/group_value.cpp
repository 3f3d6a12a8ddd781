// Group value kinds by code range, and the number parsers of the reader.
#include "cad/dxf/internal/group_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "cad/dxf/internal/producer_quirks.h"

namespace standin::internal {

namespace {

// The powers of ten a fraction of up to seven digits needs, each exact.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// Word-at-a-time digits (eight ASCII bytes, the first at the lowest
// address): the bytes that are not digits, as their high bits. A carry out
// of a byte only comes from a byte that is itself flagged, so the lowest
// flag is always right.
std::uint64_t non_digit_bytes(std::uint64_t word) {
  const std::uint64_t highNibble = (word & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
  const std::uint64_t lowNibble = ((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
  const std::uint64_t any = highNibble | lowNibble;
  return (((any & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | any) & 0x8080808080808080ull;
}

// The number the first `count` (1..8) digits of the word spell.
std::uint64_t leading_digits_value(std::uint64_t word, unsigned count) {
  // The digits move to the top, zeros (digit values) fill below them.
  std::uint64_t digits = (word - 0x3030303030303030ull) << (8 * (8 - count));
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

// The count of leading digits of the word (8 when all are).
unsigned leading_digit_count(std::uint64_t word) {
  const std::uint64_t flags = non_digit_bytes(word);
  return flags != 0 ? static_cast<unsigned>(__builtin_ctzll(flags)) >> 3 : 8;
}

// Up to eight bytes of p as a word, zeros above them, without reading
// outside the bytes (overlapping loads of the same bytes).
std::uint64_t load_up_to_eight(const char* p, std::size_t count) {
  if (count >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }
  if (count >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + count - 4, 4);
    return first | (static_cast<std::uint64_t>(last) << (8 * (count - 4)));
  }
  if (count == 0) return 0;
  // One to three bytes: the first, the middle and the last cover them all.
  const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
  return byte(0) | (byte(count / 2) << (8 * (count / 2))) | (byte(count - 1) << (8 * (count - 1)));
}

// The text's bytes from `offset` on, as a word (zeros past the text); the
// text is at most 16 bytes, held as two words.
std::uint64_t bytes_at(std::uint64_t low, std::uint64_t high, std::size_t offset) {
  if (offset == 0) return low;
  if (offset < 8) return (low >> (8 * offset)) | (high << (64 - 8 * offset));
  return offset < 16 ? high >> (8 * (offset - 8)) : 0;
}

// The commonest form, "-1234.500000": at most seven digits on either side of
// the point and no exponent, read a word at a time. At most fourteen digits
// are exact in a double, and one correctly rounded division by an exact
// power of ten gives the nearest double.
bool parse_short_decimal(std::string_view text, double& value) {
  const std::size_t size = text.size();
  if (size == 0 || size > 16) return false;
  const std::uint64_t low = load_up_to_eight(text.data(), size);
  const std::uint64_t high = size > 8 ? load_up_to_eight(text.data() + 8, size - 8) : 0;
  const bool negative = text[0] == '-';
  std::size_t offset = negative ? 1 : 0;
  std::uint64_t word = bytes_at(low, high, offset);
  const unsigned whole = leading_digit_count(word);
  if (whole == 8) return false;
  std::uint64_t mantissa = whole != 0 ? leading_digits_value(word, whole) : 0;
  offset += whole;
  unsigned fraction = 0;
  if (offset < size && text[offset] == '.') {
    ++offset;
    word = bytes_at(low, high, offset);
    fraction = leading_digit_count(word);
    if (fraction == 8) return false;
    if (fraction != 0) {
      mantissa = mantissa * static_cast<std::uint64_t>(kExactPowersOfTen[fraction]) +
                 leading_digits_value(word, fraction);
    }
    offset += fraction;
  }
  if (whole + fraction == 0 || offset != size) return false;
  const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace


bool parse_real_fast(std::string_view text, double& value) { return parse_short_decimal(text, value); }

std::optional<double> parse_real(std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  double value = 0.0;
  if (parse_short_decimal(trimmed, value)) return value;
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
  bool valid = true;
  for (char c : trimmed) {
    // Without a branch per digit: handles mix digits and letters freely.
    const unsigned digit = static_cast<unsigned>(c - '0');
    const unsigned letter = static_cast<unsigned>((c | 0x20) - 'a');
    valid &= digit <= 9 || letter <= 5;
    value = (value << 4) | (digit <= 9 ? digit : letter + 10);
  }
  if (!valid) return std::nullopt;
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
