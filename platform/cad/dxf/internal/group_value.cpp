// Group value kinds by code range, and the number parsers of the reader.
#include "cad/dxf/internal/group_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cad/dxf/internal/producer_quirks.h"

namespace standin::internal {

namespace {

// The powers of ten a fraction of up to fifteen digits needs, each exact.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The number eight digit values spell (one per byte, the first at the
// lowest address).
std::uint64_t eight_digits_value(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

#if defined(__SSE2__)
// Loaded from kLastBytes + n: 0xFF in the last n of sixteen bytes.
constexpr unsigned char kLastBytes[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                          0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__m128i last_bytes(std::size_t count) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastBytes + count));
}
#endif

}  // namespace

namespace detail {

// The commonest forms, "-1234.500000" and "12": an optional minus, at most
// fifteen digits with at most one point among them, no exponent. The text
// ends at `end`, and the sixteen bytes before `end` must be readable: they
// are read as one block, the text right-aligned in it. Fifteen digits are
// exact in a double and so is every power of ten they need, so one
// correctly rounded division gives the nearest double.
bool parse_short_decimal(const char* end, std::size_t size, double& value) {
  if (size == 0 || size > 16) return false;
  const char* text = end - size;
  const bool negative = text[0] == '-';
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
  __m128i digits = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
  const unsigned textBits = (0xFFFFu << (16 - size)) & 0xFFFFu;
  unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(isDigit)) & textBits;
  if (negative) others &= ~(1u << (16 - size));
  // At most one byte that is not a digit, and that one the point.
  if ((others & (others - 1)) != 0) return false;
  const bool hasPoint = others != 0;
  const unsigned point = hasPoint ? static_cast<unsigned>(__builtin_ctz(others)) : 16;
  if (hasPoint && end[static_cast<int>(point) - 16] != '.') return false;
  const std::size_t digitCount = size - negative - hasPoint;
  if (digitCount == 0 || digitCount > 15) return false;
  const std::size_t fraction = hasPoint ? 15 - point : 0;
  // Digit values only; the minus, the point and what precedes the text
  // become leading zeros.
  digits = _mm_and_si128(digits, _mm_and_si128(isDigit, last_bytes(size)));
  if (hasPoint) {
    // The whole part moves up a byte, over the point.
    const __m128i fractionBytes = last_bytes(fraction);
    digits = _mm_or_si128(_mm_and_si128(fractionBytes, digits),
                          _mm_andnot_si128(fractionBytes, _mm_slli_si128(digits, 1)));
  }
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits));
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)));
  const std::uint64_t mantissa = eight_digits_value(high) * 100000000ull + eight_digits_value(low);
#else
  std::uint64_t mantissa = 0;
  std::size_t digitCount = 0;
  std::size_t fraction = 0;
  bool hasPoint = false;
  for (std::size_t i = negative ? 1 : 0; i < size; ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;
      ++digitCount;
      fraction += hasPoint;
    } else if (text[i] == '.' && !hasPoint) {
      hasPoint = true;
    } else {
      return false;
    }
  }
  if (digitCount == 0 || digitCount > 15) return false;
#endif
  const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

// parse_short_decimal over text without readable bytes before it.
bool parse_short_decimal_copied(std::string_view text, double& value) {
  if (text.empty() || text.size() > 16) return false;
  char block[16] = {};
  std::memcpy(block + 16 - text.size(), text.data(), text.size());
  return parse_short_decimal(block + 16, text.size(), value);
}

}  // namespace detail



std::optional<double> parse_real(std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  double value = 0.0;
  if (detail::parse_short_decimal_copied(trimmed, value)) return value;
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

namespace {

// The value of sixteen hexadecimal digit values (one per byte, the first at
// the lowest address), eight of them per word.
std::uint64_t eight_nibbles_value(std::uint64_t nibbles) {
  // Pairs into bytes, bytes into one word, the first pair ending up lowest.
  nibbles = ((nibbles & 0x000F000F000F000Full) << 4) | ((nibbles >> 8) & 0x000F000F000F000Full);
  nibbles = (nibbles | (nibbles >> 8)) & 0x0000FFFF0000FFFFull;
  nibbles = (nibbles | (nibbles >> 16)) & 0xFFFFFFFFull;
  return __builtin_bswap32(static_cast<std::uint32_t>(nibbles));
}

// A handle without blanks, the sixteen bytes before its end readable.
std::optional<std::uint64_t> parse_short_handle(const char* end, std::size_t size) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
  const __m128i digits = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
  const __m128i letters = _mm_sub_epi8(_mm_or_si128(block, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letters, _mm_set1_epi8(5)), letters);
  const unsigned textBits = (0xFFFFu << (16 - size)) & 0xFFFFu;
  const auto hexBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)));
  if ((hexBits & textBits) != textBits) return std::nullopt;
  const __m128i nibbles = _mm_and_si128(
      last_bytes(size), _mm_or_si128(_mm_and_si128(isDigit, digits),
                                     _mm_and_si128(isLetter, _mm_add_epi8(letters, _mm_set1_epi8(10)))));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(nibbles));
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(nibbles, nibbles)));
  return (eight_nibbles_value(high) << 32) | eight_nibbles_value(low);
#else
  (void)end;
  (void)size;
  return std::nullopt;
#endif
}

}  // namespace

std::optional<std::uint64_t> parse_handle(std::string_view text, const char* readableBegin) {
  const char* end = text.data() + text.size();
  if (readableBegin != nullptr && !text.empty() && text.size() <= 16 && end - readableBegin >= 16) {
    if (std::optional<std::uint64_t> quick = parse_short_handle(end, text.size())) return quick;
  }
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

DxfStatus read_handle(const DxfGroup& group, std::uint64_t& value, const char* readableBegin) {
  std::optional<std::uint64_t> parsed = parse_handle(group.value, readableBegin);
  if (!parsed) {
    return DxfStatus::failure(group.line,
                              "a handle (hexadecimal) for group " + std::to_string(group.code),
                              group.value);
  }
  value = *parsed;
  return DxfStatus::ok();
}

}  // namespace standin::internal
