// Typed group values: the value type of each group code, and the parsers,
// whose reals must come out as the nearest double (as a full decimal parser
// gives), whatever path a text takes.
#include "cad/dxf/internal/group_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace standin::internal {
namespace {

std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void expect_nearest(const std::string& text) {
  SCOPED_TRACE(text);
  const std::optional<double> parsed = parse_real(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(bits_of(*parsed), bits_of(std::strtod(text.c_str(), nullptr)));
}

TEST(DxfRealValue, GivesTheNearestDouble) {
  const char* cases[] = {
      "0", "-0.000000", "12.5", "1234.500000", ".5", "5.", "007.25", "1e3", "1.5E+3", "-2.25e-2",
      "123456789012345", "1234567890123456", "0.1", "0.30000000000000004", "1e22", "1e23", "1e-22",
      "1e-23", "9007199254740993", "4.9406564584124654e-324", "1.7976931348623157e308",
      "0.000000000000000000000000001", "100000000000000000000000", "3.141592653589793238462643",
  };
  for (const char* text : cases) expect_nearest(text);
  // Every form writers print, over a spread of magnitudes.
  for (int i = 0; i < 2000; ++i) {
    const double value = std::ldexp(static_cast<double>((i * 2654435761u) % 1000003) - 500000.0, i % 80 - 40);
    for (const char* format : {"%.6f", "%.15g", "%.17g", "%.3e"}) {
      char text[64];
      std::snprintf(text, sizeof text, format, value);
      expect_nearest(text);
    }
  }
}

TEST(DxfRealValue, RefusesWhatIsNotAFiniteNumber) {
  const char* cases[] = {"", " ", "abc", "1.2.3", "nan", "inf", "-inf", "1e", "e5", "-", ".", "1e400", "1x"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_real(text).has_value());
  }
}

TEST(DxfRealValue, BlanksAroundAndKnownQuirks) {
  EXPECT_EQ(parse_real("  7.25 \t"), 7.25);
  EXPECT_EQ(parse_real("+1.5"), 1.5);
  EXPECT_EQ(parse_real("0,5"), 0.5);
}

// The quick path reads the text as part of the bytes before it: whatever
// those bytes are (a code line, digits, a point), it must agree with the
// full parser, and refuse what that refuses or leave it to it.
TEST(DxfRealValue, QuickPathAgreesWhateverPrecedesTheText) {
  const char* texts[] = {"0",          "-0.000000", "12.5", "1234.500000", ".5", "5.", "-.25", "123456789012345",
                         "1234567890123456", "99999.9999999999", "-1.", "1.2.3", "--1", "-", ".", "1e3", " 1.5",
                         "1,5", "+2", "12345678.1234567"};
  const char* befores[] = {"", "1", " 10\n", "9.9.9.9.9.9.9.9.9", "----------------", "0000000000000000\n"};
  for (const char* text : texts) {
    for (const char* before : befores) {
      SCOPED_TRACE(std::string(before) + "|" + text);
      const std::string bytes = std::string(before) + text + "\n";
      const std::string_view view(bytes.data() + std::strlen(before), std::strlen(text));
      double quick = 0.0;
      if (parse_real_fast(view, bytes.data(), quick)) {
        const std::optional<double> full = parse_real(view);
        ASSERT_TRUE(full.has_value());
        EXPECT_EQ(bits_of(quick), bits_of(*full));
      }
    }
  }
  double value = 0.0;
  const std::string inFile = std::string(" 10\n0.000000\n 20\n") + "-1234.500000";
  ASSERT_TRUE(parse_real_fast(std::string_view(inFile).substr(inFile.size() - 12), inFile.data(), value));
  EXPECT_EQ(value, -1234.5);
}

// The value type of every group code, range by range as the DXF reference's
// table of group code value types gives them; the rows cover the codes from
// -5 to 1100 without a gap, so each limit is checked from both sides.
TEST(DxfValueKind, FollowsTheReferenceRangeByRange) {
  using K = DxfValueKind;
  struct Range {
    const char* name;
    int first;
    int last;
    K kind;
  };
  constexpr Range kRanges[] = {
      {"negative codes are entget's, never a file's", -5, -1, K::kUnknown},
      {"strings", 0, 4, K::kString},
      {"the handle", 5, 5, K::kHandle},
      {"strings (linetype, style, layer, variable)", 6, 9, K::kString},
      {"points and reals", 10, 59, K::kReal},
      {"16-bit integers", 60, 79, K::kInt16},
      {"undefined", 80, 89, K::kUnknown},
      {"32-bit integers", 90, 99, K::kInt32},
      {"subclass marker, embedded object, control string", 100, 102, K::kString},
      {"undefined", 103, 104, K::kUnknown},
      {"the handle of a DIMSTYLE", 105, 105, K::kHandle},
      {"undefined", 106, 109, K::kUnknown},
      {"UCS points and scalar reals", 110, 149, K::kReal},
      {"undefined", 150, 159, K::kUnknown},
      {"64-bit integers", 160, 169, K::kInt64},
      {"16-bit integers", 170, 179, K::kInt16},
      {"undefined", 180, 209, K::kUnknown},
      {"extrusion and reals", 210, 239, K::kReal},
      {"undefined", 240, 269, K::kUnknown},
      {"16-bit integers", 270, 289, K::kInt16},
      {"booleans", 290, 299, K::kBool},
      {"arbitrary text", 300, 309, K::kString},
      {"binary chunks", 310, 319, K::kBinary},
      {"handles and object ids", 320, 369, K::kHandle},
      {"lineweights and plot-style enums", 370, 389, K::kInt16},
      {"plot-style handles", 390, 399, K::kHandle},
      {"16-bit integers", 400, 409, K::kInt16},
      {"strings (layout names)", 410, 419, K::kString},
      {"true colours", 420, 429, K::kInt32},
      {"colour names", 430, 439, K::kString},
      {"transparencies", 440, 449, K::kInt32},
      {"longs", 450, 459, K::kInt32},
      {"reals", 460, 469, K::kReal},
      {"strings", 470, 479, K::kString},
      {"handles", 480, 481, K::kHandle},
      {"undefined", 482, 998, K::kUnknown},
      {"comment", 999, 999, K::kString},
      {"extended-data strings, application, control, layer", 1000, 1003, K::kString},
      {"extended-data binary chunk", 1004, 1004, K::kBinary},
      {"extended-data handle", 1005, 1005, K::kHandle},
      {"extended-data strings", 1006, 1009, K::kString},
      {"extended-data points and reals", 1010, 1059, K::kReal},
      {"extended-data 16-bit integers", 1060, 1070, K::kInt16},
      {"extended-data 32-bit integer", 1071, 1071, K::kInt32},
      {"beyond the table", 1072, 1100, K::kUnknown},
  };
  int next = kRanges[0].first;
  for (const Range& row : kRanges) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.first, next) << "the rows leave a gap";
    next = row.last + 1;
    for (int code = row.first; code <= row.last; ++code) {
      SCOPED_TRACE(code);
      EXPECT_EQ(dxf_value_kind(code), row.kind);
    }
  }
}

}  // namespace
}  // namespace standin::internal
