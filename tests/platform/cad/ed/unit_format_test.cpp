// Length and angle texts in every unit mode, with explicit settings and
// through the acdb* entry points that read the current drawing.
#include "cad/ed/unit_format.h"

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/db/drawing_variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using standin::AngleFormat;
using standin::AngleReduction;
using standin::DistanceFormat;
using standin::formatAngle;
using standin::formatDistance;

constexpr double kPi = 3.14159265358979323846;
// Rows state their angles in degrees and multiply by this, because formatAngle takes radians.
constexpr double kDegree = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One table row per text. After the value come units, precision, DIMZIN and UNITMODE in that
// order, so 17.5, 4, 2, 0, 1 is 17.5 in mode 4 at precision 2 with DIMZIN 0 and UNITMODE 1.
struct DistanceRow {
  const char* name;
  double value;
  int units;
  int precision;
  // A sum of bits. The low two choose what happens to zero feet and zero inches, 4 drops a leading
  // zero and 8 drops trailing zeros, so 13 is 8 + 4 + 1.
  int dimzin;
  int unitmode;
  const char* expected;
};

// Runs a table row by row, with the row's name attached to its failures. A wrong text lets the
// loop go on, but a row that yields no text ends the table there.
void expect_distances(const DistanceRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const DistanceRow& row = rows[i];
    SCOPED_TRACE(row.name);
    // The settings are matched by position, so this list has to follow the member order of
    // DistanceFormat: units, precision, DIMZIN, UNITMODE.
    const auto text = formatDistance(row.value, {row.units, row.precision, row.dimzin, row.unitmode});
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, row.expected);
  }
}

// In modes 4 and 5 the precision is a power of two for the denominator: precision 2 gives
// quarters, so the half inch of 17.5 is 2/4 and prints reduced as 1/2. UNITMODE 1 removes the dash
// after the feet and joins whole number and fraction with one instead, so 1'-5 1/2" becomes
// 1'5-1/2".
TEST(FormatDistance, DocumentedExamplesInEveryMode) {
  // In the last row 48.75 is 4 feet and 0.75 inch. The whole inch is zero but stays as 0 before
  // the fraction, where mode 5 drops the zero whole of 0.5 and prints 1/2.
  static constexpr DistanceRow kRows[] = {
      {"17.5 scientific", 17.5, 1, 4, 0, 0, "1.7500E+01"},
      {"17.5 decimal", 17.5, 2, 2, 0, 0, "17.50"},
      {"17.5 engineering", 17.5, 3, 2, 0, 0, "1'-5.50\""},
      {"17.5 architectural", 17.5, 4, 2, 0, 0, "1'-5 1/2\""},
      {"17.5 fractional", 17.5, 5, 2, 0, 0, "17 1/2"},
      {"17.5 engineering input style", 17.5, 3, 2, 0, 1, "1'5.50\""},
      {"17.5 architectural input style", 17.5, 4, 2, 0, 1, "1'5-1/2\""},
      {"17.5 fractional input style", 17.5, 5, 2, 0, 1, "17-1/2"},
      {"15.5 scientific sample", 15.5, 1, 2, 0, 0, "1.55E+01"},
      {"15.5 decimal sample", 15.5, 2, 2, 0, 0, "15.50"},
      {"15.5 engineering sample", 15.5, 3, 2, 0, 0, "1'-3.50\""},
      {"15.5 architectural sample", 15.5, 4, 2, 0, 0, "1'-3 1/2\""},
      {"15.5 fractional sample", 15.5, 5, 2, 0, 0, "15 1/2"},
      // 15.5 at precision 4 (a 1/16 grid in modes 4 and 5, 8/16 reduced).
      {"15.5 mode 1 prec 4", 15.5, 1, 4, 0, 0, "1.5500E+01"},
      {"15.5 mode 1 prec 4 input style", 15.5, 1, 4, 0, 1, "1.5500E+01"},
      {"15.5 mode 2 prec 4", 15.5, 2, 4, 0, 0, "15.5000"},
      {"15.5 mode 2 prec 4 input style", 15.5, 2, 4, 0, 1, "15.5000"},
      {"15.5 mode 3 prec 4", 15.5, 3, 4, 0, 0, "1'-3.5000\""},
      {"15.5 mode 3 prec 4 input style", 15.5, 3, 4, 0, 1, "1'3.5000\""},
      {"15.5 mode 4 prec 4", 15.5, 4, 4, 0, 0, "1'-3 1/2\""},
      {"15.5 mode 4 prec 4 input style", 15.5, 4, 4, 0, 1, "1'3-1/2\""},
      {"15.5 mode 5 prec 4", 15.5, 5, 4, 0, 0, "15 1/2"},
      {"15.5 mode 5 prec 4 input style", 15.5, 5, 4, 0, 1, "15-1/2"},
      {"zero fraction prints the whole number", 18.0, 5, 2, 0, 0, "18"},
      {"zero whole prints the fraction", 0.5, 5, 2, 0, 0, "1/2"},
      {"zero inch whole kept after feet", 48.75, 4, 2, 0, 0, "4'-0 3/4\""},
  };
  expect_distances(kRows, std::size(kRows));
}

// The low two DIMZIN bits give four cases: 0 drops zero feet and zero inches, 1 keeps both, 2
// keeps zero feet but drops zero inches, and 3 drops zero feet but keeps zero inches. Hence 12
// prints as 1' under 0 and 2, and as 1'-0" under 1 and 3.
TEST(FormatDistance, ArchitecturalZeroSuppressionTable) {
  // Inches count as zero only when there is no fraction either, which is why 12.75 reads 1'-0 3/4"
  // in all four cases. DIMZIN 13 has 1 in its low bits and gives the same text.
  static constexpr DistanceRow kRows[] = {
      {"0.5 DIMZIN 1", 0.5, 4, 4, 1, 0, "0'-0 1/2\""},
      {"0.5 DIMZIN 2", 0.5, 4, 4, 2, 0, "0'-0 1/2\""},
      {"0.5 DIMZIN 3", 0.5, 4, 4, 3, 0, "1/2\""},
      {"0.5 DIMZIN 0", 0.5, 4, 4, 0, 0, "1/2\""},
      {"6 DIMZIN 1", 6.0, 4, 4, 1, 0, "0'-6\""},
      {"6 DIMZIN 2", 6.0, 4, 4, 2, 0, "0'-6\""},
      {"6 DIMZIN 3", 6.0, 4, 4, 3, 0, "6\""},
      {"6 DIMZIN 0", 6.0, 4, 4, 0, 0, "6\""},
      {"12 DIMZIN 1", 12.0, 4, 4, 1, 0, "1'-0\""},
      {"12 DIMZIN 2", 12.0, 4, 4, 2, 0, "1'"},
      {"12 DIMZIN 3", 12.0, 4, 4, 3, 0, "1'-0\""},
      {"12 DIMZIN 0", 12.0, 4, 4, 0, 0, "1'"},
      {"12.75 DIMZIN 1", 12.75, 4, 4, 1, 0, "1'-0 3/4\""},
      {"12.75 DIMZIN 2", 12.75, 4, 4, 2, 0, "1'-0 3/4\""},
      {"12.75 DIMZIN 3", 12.75, 4, 4, 3, 0, "1'-0 3/4\""},
      {"12.75 DIMZIN 0", 12.75, 4, 4, 0, 0, "1'-0 3/4\""},
      // The decimal bits combine with the feet rule and leave fractions alone.
      {"12.75 DIMZIN 13", 12.75, 4, 4, 13, 0, "1'-0 3/4\""},
      // Engineering follows the same feet and inch rule.
      {"engineering 12 DIMZIN 0", 12.0, 3, 2, 0, 0, "1'"},
      {"engineering 12 DIMZIN 1", 12.0, 3, 2, 1, 0, "1'-0.00\""},
      {"engineering 6 DIMZIN 1", 6.0, 3, 2, 1, 0, "0'-6.00\""},
      {"engineering 6 DIMZIN 3", 6.0, 3, 2, 3, 0, "6.00\""},
  };
  expect_distances(kRows, std::size(kRows));
}

// Bits 4 and 8 work on the printed digits after rounding. They reach decimal lengths and the inch
// part of mode 3, but leave the scientific form as it is.
TEST(FormatDistance, DecimalZeroSuppressionBits) {
  // For 12.0 in mode 3 with DIMZIN 13, the low bit keeps the zero inches, bit 8 cuts 0.00 down to
  // 0, and bit 4 must not remove that last digit, so the text is 1'-0". With 0.3 at precision 0
  // the number has already rounded to 0, and the same rule keeps it.
  static constexpr DistanceRow kRows[] = {
      {"bit 4 drops the leading zero", 0.5, 2, 4, 4, 0, ".5000"},
      {"bit 8 drops trailing zeros", 12.5, 2, 4, 8, 0, "12.5"},
      {"bit 8 drops the point with the zeros", 30.0, 2, 4, 8, 0, "30"},
      {"bits 4 and 8", 0.5, 2, 4, 12, 0, ".5"},
      {"bit 4 at two places", 0.234, 2, 2, 4, 0, ".23"},
      {"negative at DIMZIN 0", -0.23, 2, 3, 0, 0, "-0.230"},
      {"negative at DIMZIN 12", -0.23, 2, 3, 12, 0, "-.23"},
      {"bit 4 keeps a number above one", 1.5, 2, 2, 4, 0, "1.50"},
      {"bit 8 keeps inner zeros", 10.05, 2, 4, 8, 0, "10.05"},
      // Assumed: a number left without a digit prints as "0".
      {"Assumed zero at DIMZIN 12", 0.0, 2, 4, 12, 0, "0"},
      {"Assumed zero at DIMZIN 4 prec 0", 0.3, 2, 0, 4, 0, "0"},
      {"zero at DIMZIN 4 keeps its decimals", 0.0, 2, 2, 4, 0, ".00"},
      {"scientific is never trimmed", 15.5, 1, 4, 12, 0, "1.5500E+01"},
      {"inch part of mode 3 bit 8", 17.5, 3, 4, 8, 0, "1'-5.5\""},
      {"inch part of mode 3 bit 4", 12.5, 3, 2, 4, 0, "1'-.50\""},
      {"inch part of mode 3 bits 12 on zero inches", 12.0, 3, 2, 13, 0, "1'-0\""},
  };
  expect_distances(kRows, std::size(kRows));
}

// The sign belongs to the whole text and is not repeated on the inches or the fraction: -17.5 is
// -1'-5.50", meaning minus (1 foot 5.5 inches).
TEST(FormatDistance, NegativeValuesCarryOneLeadingMinus) {
  // Whether a minus appears is decided after rounding. In quarters -0.01 becomes 0 and loses its
  // sign, while -0.5 becomes -1/2 and keeps it. The value -0.0 equals zero yet has its sign bit
  // set, so a plain printf would show a minus there.
  static constexpr DistanceRow kRows[] = {
      {"scientific", -17.5, 1, 4, 0, 0, "-1.7500E+01"},
      {"decimal", -17.5, 2, 2, 0, 0, "-17.50"},
      {"engineering", -17.5, 3, 2, 0, 0, "-1'-5.50\""},
      {"architectural", -17.5, 4, 2, 0, 0, "-1'-5 1/2\""},
      {"fractional", -17.5, 5, 2, 0, 0, "-17 1/2"},
      {"fraction only", -0.5, 5, 2, 0, 0, "-1/2"},
      {"inches only", -6.0, 4, 2, 0, 0, "-6\""},
      {"small exponent", -0.000015, 1, 2, 0, 0, "-1.50E-05"},
      // Assumed: a value that rounds to zero prints without a sign.
      {"Assumed decimal rounding to zero", -0.00004, 2, 4, 0, 0, "0.0000"},
      {"Assumed architectural rounding to zero", -0.01, 4, 2, 0, 0, "0\""},
      {"Assumed fractional rounding to zero", -0.01, 5, 2, 0, 0, "0"},
      {"Assumed scientific of negative zero", -0.0, 1, 2, 0, 0, "0.00E+00"},
  };
  expect_distances(kRows, std::size(kRows));
}

// A carry has to travel through the parts of the text: from decimals into the whole number, from a
// mantissa into the exponent, and from inches into feet. Without it 11.9999 at two places would
// read 12.00" instead of becoming 1 foot.
TEST(FormatDistance, RoundsHalfAwayFromZeroAndCarries) {
  // The tie rows in fractions work on the grid: 17.625 in quarters leaves 0.625 x 4 = 2.5, which
  // goes up to 3/4, while 17.62 leaves 2.48 and goes down to 2/4, shown as 1/2. At precision 8 the
  // grid is 1/256, so half an inch plus 2/256 is 130/256, reduced to 65/128. For 35.999 the 11.999
  // inches left after 2 feet round to 12 and make a third foot.
  static constexpr DistanceRow kRows[] = {
      {"exact tie rounds up", 0.125, 2, 2, 0, 0, "0.13"},
      {"exact negative tie rounds away", -0.125, 2, 2, 0, 0, "-0.13"},
      {"just below a tie rounds down", 0.12499, 2, 2, 0, 0, "0.12"},
      // Rounded on the decimal the value spells, not on its binary digits
      // (2.67499999999999982...).
      {"decimal tie of an inexact double", 2.675, 2, 2, 0, 0, "2.68"},
      {"precision 0 rounds to whole", 17.5, 2, 0, 0, 0, "18"},
      {"precision 8", 17.5, 2, 8, 0, 0, "17.50000000"},
      {"carry into a new digit", 9.9999, 2, 2, 0, 0, "10.00"},
      {"below one carries to one", 0.9999, 2, 2, 0, 0, "1.00"},
      {"mantissa carry bumps the exponent", 9.99996, 1, 4, 0, 0, "1.0000E+01"},
      {"scientific precision 0", 17.5, 1, 0, 0, 0, "2E+01"},
      {"scientific zero", 0.0, 1, 4, 0, 0, "0.0000E+00"},
      {"three-digit exponent", 1e100, 1, 0, 0, 0, "1E+100"},
      {"engineering 11.9999 carries into a foot", 11.9999, 3, 2, 0, 0, "1'"},
      {"engineering carried inches shown", 11.9999, 3, 2, 1, 0, "1'-0.00\""},
      {"engineering 11.9999 kept at 4 places", 11.9999, 3, 4, 0, 0, "11.9999\""},
      {"architectural 11.9999 carries into a foot", 11.9999, 4, 4, 0, 0, "1'"},
      {"architectural 23.99 carries", 23.99, 4, 2, 0, 0, "2'"},
      {"architectural carry keeps the next foot's inches", 35.999, 4, 2, 1, 0, "3'-0\""},
      {"architectural precision 0 rounds to whole inches", 17.5, 4, 0, 0, 0, "1'-6\""},
      {"architectural precision 8", 17.5 + 1.0 / 256, 4, 8, 0, 0, "1'-5 129/256\""},
      {"architectural precision 8 reduces", 17.5 + 2.0 / 256, 4, 8, 0, 0, "1'-5 65/128\""},
      {"architectural exact tie rounds up", 17.625, 4, 2, 0, 0, "1'-5 3/4\""},
      {"architectural below a tie rounds down", 17.62, 4, 2, 0, 0, "1'-5 1/2\""},
      {"fractional carries into the whole", 0.999, 5, 2, 0, 0, "1"},
      {"fractional precision 0", 17.4, 5, 0, 0, 0, "17"},
      {"fractional precision 1", 17.3, 5, 1, 0, 0, "17 1/2"},
      {"tiny value at precision 8", 1e-9, 2, 8, 0, 0, "0.00000000"},
      {"large value", 1e20, 2, 4, 0, 0, "100000000000000000000.0000"},
  };
  expect_distances(kRows, std::size(kRows));
}

// A zero length has neither feet nor inches, so the low DIMZIN bits decide the whole text: 1 shows
// both zeros, 2 only the feet, 3 only the inches, and 0 would remove both. Precision still applies
// to the inches that remain, hence 0.00" in engineering.
TEST(FormatDistance, ZeroLengthInFeetAndInches) {
  // Assumed: zero follows the feet rule; when both parts would go, the
  // inches stay.
  static constexpr DistanceRow kRows[] = {
      {"Assumed architectural DIMZIN 0", 0.0, 4, 2, 0, 0, "0\""},
      {"Assumed architectural DIMZIN 1", 0.0, 4, 2, 1, 0, "0'-0\""},
      {"Assumed architectural DIMZIN 2", 0.0, 4, 2, 2, 0, "0'"},
      {"Assumed architectural DIMZIN 3", 0.0, 4, 2, 3, 0, "0\""},
      {"Assumed engineering DIMZIN 0", 0.0, 3, 2, 0, 0, "0.00\""},
      {"Assumed fractional", 0.0, 5, 2, 0, 0, "0"},
  };
  expect_distances(kRows, std::size(kRows));
}

// Refusal is an empty optional. Units, precision and DIMZIN are tried on both sides of their
// limits, so a range check that is off by one changes the outcome of a row.
TEST(FormatDistance, RefusesBadSettingsAndValues) {
  struct Row {
    const char* name;
    double value;
    // Filled from a nested brace list in the order units, precision, DIMZIN, UNITMODE.
    DistanceFormat format;
    bool valid;
  };
  // The size limit applies to the finished text and not to the number: the largest double has 309
  // digits before the point and is refused in mode 2, but in mode 1 it takes a mantissa and an
  // exponent and fits.
  static constexpr Row kRows[] = {
      {"units 0", 1.0, {0, 4, 0, 0}, false},
      {"units 1", 1.0, {1, 4, 0, 0}, true},
      {"units 5", 1.0, {5, 4, 0, 0}, true},
      {"units 6", 1.0, {6, 4, 0, 0}, false},
      {"precision -1", 1.0, {2, -1, 0, 0}, false},
      {"precision 0", 1.0, {2, 0, 0, 0}, true},
      {"precision 8", 1.0, {4, 8, 0, 0}, true},
      {"precision 9", 1.0, {2, 9, 0, 0}, false},
      {"DIMZIN 15", 1.0, {2, 4, 15, 0}, true},
      {"DIMZIN 16", 1.0, {2, 4, 16, 0}, false},
      {"DIMZIN -1", 1.0, {2, 4, -1, 0}, false},
      {"UNITMODE 2", 1.0, {2, 4, 0, 2}, false},
      {"not a number", kNaN, {2, 4, 0, 0}, false},
      {"infinite", kInf, {4, 4, 0, 0}, false},
      {"negative infinite", -kInf, {1, 4, 0, 0}, false},
      // The text must stay under 256 bytes: 255 digits fit, 256 do not.
      {"255 bytes", 1e254, {2, 0, 0, 0}, true},
      {"256 bytes", 1e255, {2, 0, 0, 0}, false},
      {"largest double", 1.7976931348623157e308, {2, 8, 0, 0}, false},
      {"largest double in scientific", 1.7976931348623157e308, {1, 8, 0, 0}, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto text = formatDistance(row.value, row.format);
    // Compares presence with the expected flag, so the same line covers accepted and refused rows.
    EXPECT_EQ(text.has_value(), row.valid);
    if (text) {
      // Strictly less, because a caller's buffer of kUnitTextSize bytes also has to hold the
      // terminating null.
      EXPECT_LT(text->size(), standin::kUnitTextSize);
    }
  }
  // The table shows that 1e254 is accepted but not how long its text is. At precision 0 there is
  // no point and no sign, so the 1 and its 254 further digits are the 255 characters.
  const auto limit = formatDistance(1e254, {2, 0, 0, 0});
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(limit->size(), 255u);
}

// The expected text stands before DIMZIN, UNITMODE and ANGBASE, unlike in DistanceRow. Those three
// have defaults, so a row that doesn't need them ends at its text.
struct AngleRow {
  const char* name;
  double radians;
  int units;
  int precision;
  const char* expected;
  int dimzin = 0;
  int unitmode = 0;
  // In radians, like the angle itself; it is the direction that prints as zero.
  double angbase = 0.0;
};

// One reduction holds for the whole table. With kFromBase the angle is measured from ANGBASE and
// folded into one turn; with kRaw neither happens. As in expect_distances, a row without text ends
// the loop.
void expect_angles(const AngleRow* rows, std::size_t count, AngleReduction reduction) {
  for (std::size_t i = 0; i < count; ++i) {
    const AngleRow& row = rows[i];
    SCOPED_TRACE(row.name);
    // The row's fields are put back into the order of AngleFormat here: units, precision, DIMZIN,
    // UNITMODE, ANGBASE.
    const auto text =
        formatAngle(row.radians, {row.units, row.precision, row.dimzin, row.unitmode, row.angbase}, reduction);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, row.expected);
  }
}

// The input 0.785398 is slightly less than pi/4, about 0.00001 degree, which vanishes at four
// places. The negative angle is folded to 360 - 45 = 315. The value 1.5708 exceeds pi/2 by about
// 0.0000037 radian, which is 0.76 second and shows at precision 6.
TEST(FormatAngle, DocumentedExamples) {
  // The string-conversion page shows its angle as 3.14159 but its results
  // are those of pi (3.14159 itself is 199.9998g), so pi is used here.
  static constexpr AngleRow kRows[] = {
      {"0.785398 degrees", 0.785398, 0, 4, "45.0000"},
      {"-0.785398 degrees", -0.785398, 0, 4, "315.0000"},
      {"-0.785398 surveyor's", -0.785398, 4, 0, "S 45d E"},
      {"pi degrees", kPi, 0, 0, "180"},
      {"pi d/m/s", kPi, 1, 4, "180d0'0\""},
      {"pi grads", kPi, 2, 4, "200.0000g"},
      {"pi radians", kPi, 3, 4, "3.1416r"},
      {"pi surveyor's is a bare letter", kPi, 4, 2, "W"},
      {"1.5708 d/m/s to hundredths of seconds", 1.5708, 1, 6, "90d0'0.76\""},
      {"45 degrees units sample", kPi / 4, 0, 4, "45.0000"},
      {"45 d/m/s units sample", kPi / 4, 1, 4, "45d0'0\""},
      {"45 grads units sample", kPi / 4, 2, 4, "50.0000g"},
      {"45 radians units sample", kPi / 4, 3, 4, "0.7854r"},
      {"45 surveyor's units sample", kPi / 4, 4, 4, "N 45d0'0\" E"},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kFromBase);
}

// Goes through the nine accepted precisions for one angle. As 45 degrees is a whole number of
// degrees and of grads, the radian row is the one here that tests rounding of digits; the others
// test which parts and how many decimals are shown.
TEST(FormatAngle, FortyFiveDegreesInEveryUnitAndPrecision) {
  struct Row {
    const char* name;
    int units;
    // The index is the precision, so the nine texts must stay in order from 0 to 8.
    const char* byPrecision[9];
  };
  static constexpr Row kRows[] = {
      {"degrees",
       0,
       {"45", "45.0", "45.00", "45.000", "45.0000", "45.00000", "45.000000", "45.0000000", "45.00000000"}},
      // 0 degrees only; 1-2 minutes; 3-4 seconds; 5-8 seconds with prec - 4
      // decimals.
      {"d/m/s",
       1,
       {"45d", "45d0'", "45d0'", "45d0'0\"", "45d0'0\"", "45d0'0.0\"", "45d0'0.00\"", "45d0'0.000\"",
        "45d0'0.0000\""}},
      {"grads",
       2,
       {"50g", "50.0g", "50.00g", "50.000g", "50.0000g", "50.00000g", "50.000000g", "50.0000000g",
        "50.00000000g"}},
      {"radians",
       3,
       {"1r", "0.8r", "0.79r", "0.785r", "0.7854r", "0.78540r", "0.785398r", "0.7853982r", "0.78539816r"}},
      {"surveyor's",
       4,
       {"N 45d E", "N 45d0' E", "N 45d0' E", "N 45d0'0\" E", "N 45d0'0\" E", "N 45d0'0.0\" E",
        "N 45d0'0.00\" E", "N 45d0'0.000\" E", "N 45d0'0.0000\" E"}},
  };
  for (const Row& row : kRows) {
    for (int precision = 0; precision <= 8; ++precision) {
      SCOPED_TRACE(std::string(row.name) + " precision " + std::to_string(precision));
      // Only units and precision are given. The remaining members take the defaults of
      // AngleFormat, and the expected texts rely on these meaning no zero suppression, spaced
      // bearings and a base at zero.
      const auto text = formatAngle(kPi / 4, {row.units, precision}, AngleReduction::kFromBase);
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, row.byPrecision[precision]);
    }
  }
}

// Minutes and seconds must stay below 60 after rounding. At precision 4 the 59.9999 seconds round
// to 60, which turns into one more minute, and when the minutes were already 59 into one more
// degree.
TEST(FormatAngle, DmsCarriesAndPrecisionSteps) {
  // Precision 8 has four decimals of seconds, enough to show 59.9999 without a carry. A carry that
  // reaches 360 degrees must start again at 0, whereas one full second below the circle still
  // prints as 359d59'59".
  static constexpr AngleRow kRows[] = {
      {"minutes shown at precision 1", 45.5 * kDegree, 1, 1, "45d30'"},
      {"minutes rounded at precision 2", (45 + 30.6 / 60) * kDegree, 1, 2, "45d31'"},
      {"seconds at precision 3", (45 + 30.0 / 60 + 15.0 / 3600) * kDegree, 1, 3, "45d30'15\""},
      {"59.9999 seconds carry into a minute", (10 + 59.9999 / 3600) * kDegree, 1, 4, "10d1'0\""},
      {"59.9999 seconds kept at precision 8", (10 + 59.9999 / 3600) * kDegree, 1, 8, "10d0'59.9999\""},
      {"59.9999 minutes carry into a degree", (10 + 59.9999 / 60) * kDegree, 1, 2, "11d0'"},
      {"59 minutes 59.9999 seconds carry twice", (10 + 59.0 / 60 + 59.9999 / 3600) * kDegree, 1, 4,
       "11d0'0\""},
      {"carry to 360 rolls back to 0", (360 - 0.0001 / 3600) * kDegree, 1, 4, "0d0'0\""},
      {"just under the roll-over", (360 - 1.0 / 3600) * kDegree, 1, 4, "359d59'59\""},
      {"degrees round to the next", 44.6 * kDegree, 1, 0, "45d"},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kFromBase);
}

// The input angle runs counter-clockwise from east, but a bearing counts from north or south
// towards east or west. So 30 degrees is 90 - 30 = 60 from north, N 60d E, and 225 is 270 - 225 =
// 45 from south, S 45d W. On an axis the letter stands alone.
TEST(FormatAngle, SurveyorsBearings) {
  // At 89.9999 degrees and precision 0 the distance from north rounds to 0 degrees, so the text is
  // N and not N 0d E. At 89.9 the distance is 0.1 degree, or 6 minutes, which precision 4 can
  // show.
  static constexpr AngleRow kRows[] = {
      {"east", 0.0, 4, 4, "E"},
      {"north", kPi / 2, 4, 4, "N"},
      {"west", kPi, 4, 0, "W"},
      {"south", 3 * kPi / 2, 4, 8, "S"},
      {"north-east quadrant", 30 * kDegree, 4, 4, "N 60d0'0\" E"},
      {"north-west quadrant", 135 * kDegree, 4, 0, "N 45d W"},
      {"south-west quadrant", 225 * kDegree, 4, 0, "S 45d W"},
      {"south-east quadrant", 315 * kDegree, 4, 0, "S 45d E"},
      {"just off north", 89.9 * kDegree, 4, 4, "N 0d6'0\" E"},
      {"input style has no spaces", kPi / 4, 4, 0, "N45dE", 0, 1},
      {"input style cardinal", kPi, 4, 0, "W", 0, 1},
      // Assumed: the direction is decided on the rounded angle.
      {"Assumed rounding onto north prints the letter", 89.9999 * kDegree, 4, 0, "N"},
      {"Assumed rounding onto east past the circle", (360 - 0.0001) * kDegree, 4, 2, "E"},
      {"Assumed DIMZIN does not touch bearings", kPi / 4, 4, 4, "N 45d0'0\" E", 12},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kFromBase);
}

TEST(FormatAngle, DecimalUnitsRollOverAndZeroSuppression) {
  // Zero suppression works on the number before its unit letter: 50.0000g loses its zeros but
  // keeps the g, and a radian zero shrinks to 0r.
  static constexpr AngleRow kRows[] = {
      {"degrees roll over to 0", (360 - 0.001) * kDegree, 0, 2, "0.00"},
      {"degrees just under the roll-over", (360 - 0.01) * kDegree, 0, 2, "359.99"},
      {"grads roll over to 0", (400 - 0.001) * kPi / 200, 2, 2, "0.00g"},
      // A radian value has no whole-numbered circle to roll into.
      {"radians near the full circle", 6.28318, 3, 4, "6.2832r"},
      {"DIMZIN 8 on degrees", kPi / 4, 0, 4, "45", 8},
      {"DIMZIN 8 on grads", kPi / 4, 2, 4, "50g", 8},
      {"DIMZIN 4 on radians", kPi / 4, 3, 4, ".7854r", 4},
      {"DIMZIN 12 on zero degrees", 0.0, 0, 4, "0", 12},
      {"DIMZIN 12 on zero radians", 0.0, 3, 2, "0r", 12},
      {"DIMZIN 8 keeps significant decimals", 45.5 * kDegree, 0, 4, "45.5", 8},
      {"DIMZIN 8 leaves d/m/s alone", kPi / 4, 1, 8, "45d0'0.0000\"", 8},
      {"UNITMODE leaves degrees alone", kPi / 4, 0, 0, "45", 0, 1},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kFromBase);
}

// The base is subtracted first, then whole turns are taken away or added until the result lies
// within one turn.
TEST(FormatAngle, ReducesRelativeToAngbase) {
  // A base of 0.5 radian is 28.6479 degrees, so the angle 0 lies at 360 - 28.6479 = 331.3521 from
  // it. A negative base adds: 0 - (-90) = 90. For the last row 180 - 45 = 135 degrees, which is 45
  // west of north.
  static constexpr AngleRow kRows[] = {
      {"ANGBASE itself prints 0", 0.5, 0, 4, "0.0000", 0, 0, 0.5},
      {"zero prints 360 minus ANGBASE", 0.0, 0, 4, "331.3521", 0, 0, 0.5},
      {"half turn from a quarter base", kPi, 0, 0, "90", 0, 0, kPi / 2},
      {"negative angle", -kPi / 2, 0, 0, "270"},
      {"more than a turn", 2 * kPi + kPi / 4, 0, 4, "45.0000"},
      {"many turns", 10 * kPi + kPi / 4, 0, 4, "45.0000"},
      {"many negative turns", -10 * kPi + kPi / 4, 1, 4, "45d0'0\""},
      {"exactly one turn", 2 * kPi, 0, 2, "0.00"},
      {"negative ANGBASE", 0.0, 0, 0, "90", 0, 0, -kPi / 2},
      // Assumed: bearings are taken relative to ANGBASE like every unit.
      {"Assumed bearing relative to ANGBASE", kPi / 2, 4, 0, "E", 0, 0, kPi / 2},
      {"Assumed bearing quadrant relative to ANGBASE", kPi, 4, 0, "N 45d W", 0, 0, kPi / 4},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kFromBase);
}

// Raw angles keep their sign and their turns, so 359.999 degrees may print as 360.00 here, where
// kFromBase gives 0.00.
TEST(FormatAngle, AssumedRawAnglesSkipBaseAndReduction) {
  // A bearing can name nothing but a direction on the circle, so even a raw -45 degrees comes out
  // as S 45d E. As with lengths, a negative angle that rounds to zero loses its minus.
  static constexpr AngleRow kRows[] = {
      {"negative stays negative", -kPi / 4, 0, 0, "-45"},
      {"more than a turn stays", 2 * kPi + kPi / 4, 0, 0, "405"},
      {"ANGBASE ignored", kPi / 4, 0, 0, "45", 0, 0, 0.5},
      {"no roll-over at the circle", (360 - 0.001) * kDegree, 0, 2, "360.00"},
      {"negative d/m/s", -kPi / 4, 1, 4, "-45d0'0\""},
      {"negative grads", -kPi, 2, 0, "-200g"},
      {"negative rounding to zero has no sign", -1e-12, 0, 4, "0.0000"},
      {"bearing still on the circle", -kPi / 4, 4, 0, "S 45d E"},
  };
  expect_angles(kRows, std::size(kRows), AngleReduction::kRaw);
}

// Bad settings are refused in the same way as for lengths, and the base must be a real number too
// when it is used.
TEST(FormatAngle, RefusesBadSettingsAndValues) {
  struct Row {
    const char* name;
    double radians;
    AngleFormat format;
    AngleReduction reduction;
    bool valid;
  };
  // Reduction decides how a huge angle fares. Folded into one turn, 1e300 gives a short text; raw
  // in degrees it has over 300 digits and exceeds the limit. The raw 1.7e308 is finite in radians
  // but passes the largest double once multiplied by 180/pi.
  static constexpr Row kRows[] = {
      {"units -1", 1.0, {-1, 0}, AngleReduction::kFromBase, false},
      {"units 0", 1.0, {0, 0}, AngleReduction::kFromBase, true},
      {"units 4", 1.0, {4, 0}, AngleReduction::kFromBase, true},
      {"units 5", 1.0, {5, 0}, AngleReduction::kFromBase, false},
      {"precision -1", 1.0, {0, -1}, AngleReduction::kFromBase, false},
      {"precision 8", 1.0, {1, 8}, AngleReduction::kFromBase, true},
      {"precision 9", 1.0, {1, 9}, AngleReduction::kFromBase, false},
      {"DIMZIN 16", 1.0, {0, 0, 16}, AngleReduction::kFromBase, false},
      {"UNITMODE 2", 1.0, {4, 0, 0, 2}, AngleReduction::kFromBase, false},
      {"not a number", kNaN, {0, 0}, AngleReduction::kFromBase, false},
      {"infinite", kInf, {0, 0}, AngleReduction::kRaw, false},
      {"ANGBASE not a number", 1.0, {0, 0, 0, 0, kNaN}, AngleReduction::kFromBase, false},
      {"large reduced angle", 1e300, {1, 8}, AngleReduction::kFromBase, true},
      {"large raw angle too long", 1e300, {0, 8}, AngleReduction::kRaw, false},
      {"raw angle overflowing degrees", 1.7e308, {1, 0}, AngleReduction::kRaw, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto text = formatAngle(row.radians, row.format, row.reduction);
    EXPECT_EQ(text.has_value(), row.valid);
    if (text) {
      EXPECT_LT(text->size(), standin::kUnitTextSize);
    }
  }
}

// The entry points take unit, precision, DIMZIN, UNITMODE and ANGBASE from
// the current drawing.
class UnitFormatInDrawing : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so settings made in one test don't reach the
  // next. The current drawing is global, however, and has to be pointed at this fixture's own
  // member.
  void SetUp() override {
    standin::setCurrentDatabase(&m_drawing);
    // The fill covers the guard bytes as well, so both a write on failure and a write past the end
    // can be seen later.
    std::memset(m_buffer, 'x', sizeof m_buffer);
  }
  // The drawing is a member and goes away with the fixture, so the global pointer must be cleared
  // before that or it would dangle into the next test.
  void TearDown() override { standin::setCurrentDatabase(nullptr); }

  // Hands out a reference, so a setter called through it changes the very drawing that the acdb*
  // calls read.
  DrawingVariables& vars() { return m_drawing.variables(); }
  // Valid only after a successful call: the initial fill has no terminating null, and reading it
  // as a string would run past the array.
  std::string text() const { return std::string(m_buffer); }
  // Looks at the full array including the guard bytes. It says something only as long as no
  // earlier call in the same test has succeeded, since the fill isn't renewed between calls.
  bool bufferUntouched() const {
    for (char c : m_buffer)
      if (c != 'x') return false;
    return true;
  }

  AcDbDatabase m_drawing;
  // The 256 bytes a caller provides, then guard bytes.
  char m_buffer[standin::kUnitTextSize + 8];
};

// A -1 stands for the drawing's value, separately for unit and precision. Lengths get 4 and 2,
// angles 1 and 4, so a call that read the other pair would print a different text.
TEST_F(UnitFormatInDrawing, MinusOneTakesTheDrawingsUnitsAndPrecision) {
  ASSERT_EQ(vars().setLunits(4), Acad::eOk);
  ASSERT_EQ(vars().setLuprec(2), Acad::eOk);
  ASSERT_EQ(vars().setAunits(1), Acad::eOk);
  ASSERT_EQ(vars().setAuprec(4), Acad::eOk);
  struct Row {
    const char* name;
    // Chooses the entry point: true for acdbAngToS, false for acdbRToS.
    bool angle;
    double value;
    int unit;
    int prec;
    const char* expected;
  };
  // In the second row the unit is given and LUPREC supplies the 2, hence 17.50. In the third
  // LUNITS supplies feet and inches while precision 0 rounds 5.3 inches to 5. The texts also need
  // a new drawing's DIMZIN to leave trailing zeros in place.
  static constexpr Row kRows[] = {
      {"both from the drawing", false, 17.5, -1, -1, "1'-5 1/2\""},
      {"explicit unit", false, 17.5, 2, -1, "17.50"},
      {"explicit precision", false, 17.3, -1, 0, "1'-5\""},
      {"angle from the drawing", true, kPi / 4, -1, -1, "45d0'0\""},
      {"explicit angle unit", true, kPi / 4, 0, -1, "45.0000"},
      {"explicit angle precision", true, kPi / 4, -1, 0, "45d"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const int status = row.angle ? acdbAngToS(row.value, row.unit, row.prec, m_buffer)
                                 : acdbRToS(row.value, row.unit, row.prec, m_buffer);
    // The buffer isn't refilled between rows. That works because a successful call ends its text
    // with a null, so a shorter text hides the rest of a longer one.
    EXPECT_EQ(status, RTNORM);
    EXPECT_EQ(text(), row.expected);
  }
}

// DIMZIN and UNITMODE have no parameter in the acdb* calls, so the drawing is the one place they
// can come from. Both are checked on a length and on an angle.
TEST_F(UnitFormatInDrawing, HonoursTheDrawingsDimzinAndUnitmode) {
  // Many DXF writers store DIMZIN 8: such drawings show "5", not "5.0000".
  ASSERT_EQ(vars().setDimzin(8), Acad::eOk);
  ASSERT_EQ(acdbRToS(5.0, -1, -1, m_buffer), RTNORM);
  EXPECT_EQ(text(), "5");
  // DIMZIN serves angles too: without bit 8 the text at precision 4 would be 50.0000g.
  ASSERT_EQ(acdbAngToS(kPi / 4, 2, 4, m_buffer), RTNORM);
  EXPECT_EQ(text(), "50g");

  // Reset first, so that UNITMODE is the one setting that differs from the plain style in the next
  // two texts.
  ASSERT_EQ(vars().setDimzin(0), Acad::eOk);
  ASSERT_EQ(vars().setUnitmode(1), Acad::eOk);
  ASSERT_EQ(acdbRToS(17.5, 4, 2, m_buffer), RTNORM);
  EXPECT_EQ(text(), "1'5-1/2\"");
  ASSERT_EQ(acdbAngToS(kPi / 4, 4, 0, m_buffer), RTNORM);
  EXPECT_EQ(text(), "N45dE");
}

// The same angle goes through both forms: measured from a base equal to itself it is zero, and raw
// it is 0.5 radian, 28.65 degrees, which rounds to 29.
TEST_F(UnitFormatInDrawing, AnglesAreRelativeToTheDrawingsAngbase) {
  ASSERT_EQ(vars().setAngbase(0.5), Acad::eOk);
  ASSERT_EQ(acdbAngToS(0.5, 0, 4, m_buffer), RTNORM);
  EXPECT_EQ(text(), "0.0000");
  // Assumed: the raw form ignores ANGBASE.
  ASSERT_EQ(acdbRawAngToS(0.5, 0, 0, m_buffer), RTNORM);
  EXPECT_EQ(text(), "29");
}

// If ANGDIR made the text count the other way round, 45 degrees would read 315 and the bearing
// would fall in the south-east.
TEST_F(UnitFormatInDrawing, AssumedAngdirDoesNotChangeTheText) {
  ASSERT_EQ(vars().setAngdir(1), Acad::eOk);
  ASSERT_EQ(acdbAngToS(kPi / 4, 0, 0, m_buffer), RTNORM);
  EXPECT_EQ(text(), "45");
  ASSERT_EQ(acdbAngToS(kPi / 4, 4, 0, m_buffer), RTNORM);
  EXPECT_EQ(text(), "N 45d E");
}

// A caller can keep its old text when a call fails, so the buffer must not even receive an empty
// string.
TEST_F(UnitFormatInDrawing, FailureLeavesTheBufferUntouched) {
  // Names the entry point a row goes to; the switch below turns it into the call.
  enum class Call { kRToS, kAngToS, kRawAngToS };
  struct Row {
    const char* name;
    Call call;
    double value;
    int unit;
    int prec;
  };
  // The -2 rows matter because -1 is accepted as the drawing's value: a test for just any negative
  // number would let -2 through as well. The rows with valid settings fail on the value itself,
  // being not a number, infinite or too long.
  static constexpr Row kRows[] = {
      {"length unit 0", Call::kRToS, 1.0, 0, 2},
      {"length unit 6", Call::kRToS, 1.0, 6, 2},
      {"length unit -2", Call::kRToS, 1.0, -2, 2},
      {"length precision 9", Call::kRToS, 1.0, 2, 9},
      {"length precision -2", Call::kRToS, 1.0, 2, -2},
      {"length not a number", Call::kRToS, kNaN, 2, 2},
      {"length too long for the buffer", Call::kRToS, 1e255, 2, 0},
      {"angle unit 5", Call::kAngToS, 1.0, 5, 0},
      {"angle unit -2", Call::kAngToS, 1.0, -2, 0},
      {"angle precision 9", Call::kAngToS, 1.0, 0, 9},
      {"angle infinite", Call::kAngToS, kInf, 0, 0},
      {"raw angle unit 5", Call::kRawAngToS, 1.0, 5, 0},
      {"raw angle too long", Call::kRawAngToS, 1e300, 0, 8},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Starts as success, so a Call value added without its own case would fail the status check
    // instead of passing unnoticed.
    int status = RTNORM;
    switch (row.call) {
      case Call::kRToS:
        status = acdbRToS(row.value, row.unit, row.prec, m_buffer);
        break;
      case Call::kAngToS:
        status = acdbAngToS(row.value, row.unit, row.prec, m_buffer);
        break;
      case Call::kRawAngToS:
        status = acdbRawAngToS(row.value, row.unit, row.prec, m_buffer);
        break;
    }
    EXPECT_EQ(status, RTERROR);
    // Checked after each row without a refill, which is enough here: all rows are meant to fail,
    // so the fill must survive the entire loop.
    EXPECT_TRUE(bufferUntouched());
  }
  // The other arguments are valid, so the null buffer alone must cause the error.
  EXPECT_EQ(acdbRToS(1.0, 2, 2, nullptr), RTERROR);
  EXPECT_EQ(acdbAngToS(1.0, 0, 0, nullptr), RTERROR);
}

// Unit and precision are given explicitly and the calls must still fail, because DIMZIN, UNITMODE
// and ANGBASE are read from the drawing.
TEST_F(UnitFormatInDrawing, NoCurrentDrawingFails) {
  // Undoes the assignment made in SetUp; TearDown later just sets null a second time.
  standin::setCurrentDatabase(nullptr);
  EXPECT_EQ(acdbRToS(1.0, 2, 2, m_buffer), RTERROR);
  EXPECT_EQ(acdbAngToS(1.0, 0, 0, m_buffer), RTERROR);
  EXPECT_EQ(acdbRawAngToS(1.0, 0, 0, m_buffer), RTERROR);
  EXPECT_TRUE(bufferUntouched());
}

// The limit seen from the caller's side: 255 digits and the terminating null fill the 256 bytes
// exactly.
TEST_F(UnitFormatInDrawing, LongestTextFitsTheBuffer) {
  ASSERT_EQ(acdbRToS(1e254, 2, 0, m_buffer), RTNORM);
  EXPECT_EQ(std::strlen(m_buffer), standin::kUnitTextSize - 1);
  // Starts at the first guard byte, just after the null, so a write of one byte too many is
  // noticed.
  for (std::size_t i = standin::kUnitTextSize; i < sizeof m_buffer; ++i) EXPECT_EQ(m_buffer[i], 'x');
}

}  // namespace
