// Length and angle texts in the host's unit modes, and the acdb* entry points
// that take the settings from the current drawing.
//
// All rounding goes through one place, round_decimal: the value is taken as
// the decimal its 15 significant digits spell (what the user typed, since
// every such decimal survives a round trip through a double) and rounded half
// away from zero at the last shown place. Carries then roll upward: 12 inches
// into a foot, 60 seconds into a minute, 60 minutes into a degree and, for a
// reduced angle, a full circle back to 0.
#include "cad/ed/unit_format.h"

#include "cad/ed/internal/current_drawing.h"

#include "cad/base/ads_types.h"
#include "cad/db/drawing_variables.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace standin {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kSignificantDigits = 15;
constexpr int kMaxPrecision = 8;

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// The significant digits of a non-negative finite value and the number of
// digits before its decimal point (zero or negative for values below 0.1).
struct Significant {
  std::string digits;
  int point = 1;
};

Significant significant_digits(double magnitude) {
  assert(std::isfinite(magnitude) && magnitude >= 0.0 && "digits of a finite magnitude only");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  // buffer is "d.dddddddddddddde+XX".
  Significant result;
  result.digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (*p != 'e' && *p != '\0') result.digits.push_back(*p++);
  result.point = std::atoi(p + 1) + 1;
  return result;
}

// Adds one unit in the last place of a digit string; returns true when the
// string grew by a leading digit (999 -> 1000).
bool increment_digits(std::string& digits) {
  for (std::size_t i = digits.size(); i > 0; --i) {
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      return false;
    }
    digits[i - 1] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// A non-negative value rounded at a fixed number of decimal places.
struct RoundedDecimal {
  std::string integer;   // no leading zeros; "0" for zero
  std::string fraction;  // exactly the requested number of places

  bool isZero() const {
    return integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
  }
};

RoundedDecimal round_decimal(double magnitude, int places) {
  const Significant sig = significant_digits(magnitude);
  std::string all;
  std::size_t integerLength = 0;
  if (sig.point <= 0) {
    all.assign(static_cast<std::size_t>(-sig.point), '0');
    all += sig.digits;
  } else {
    all = sig.digits;
    integerLength = static_cast<std::size_t>(sig.point);
    if (all.size() < integerLength) all.append(integerLength - all.size(), '0');
  }
  const std::size_t keep = integerLength + static_cast<std::size_t>(places);
  if (all.size() < keep + 1) all.append(keep + 1 - all.size(), '0');
  const bool roundUp = all[keep] >= '5';
  std::string kept = all.substr(0, keep);
  if (roundUp && increment_digits(kept)) ++integerLength;

  RoundedDecimal result;
  result.integer = kept.substr(0, integerLength);
  const std::size_t firstDigit = result.integer.find_first_not_of('0');
  result.integer = firstDigit == std::string::npos ? "0" : result.integer.substr(firstDigit);
  result.fraction = kept.substr(integerLength);
  return result;
}

// A small non-negative value rounded to a whole count (fraction steps,
// seconds); the callers keep it far below 2^53.
std::int64_t round_count(double magnitude) {
  return std::strtoll(round_decimal(magnitude, 0).integer.c_str(), nullptr, 10);
}

// The digits of a whole-numbered double such as a count of feet or degrees.
std::string whole_text(double whole) { return round_decimal(whole, 0).integer; }

// "integer.fraction" under DIMZIN bits 4 (no leading zero) and 8 (no
// trailing zeros, nor the point when no fraction is left). A number left
// with no digit prints as "0".
std::string decimal_text(const RoundedDecimal& value, int dimzin) {
  std::string integer = value.integer;
  std::string fraction = value.fraction;
  if ((dimzin & 8) != 0) {
    const std::size_t last = fraction.find_last_not_of('0');
    fraction.erase(last == std::string::npos ? 0 : last + 1);
  }
  if ((dimzin & 4) != 0 && integer == "0") integer.clear();
  std::string text = integer;
  if (!fraction.empty()) text += "." + fraction;
  return text.empty() ? "0" : text;
}

// Mode 1: mantissa with `precision` decimals, "E", sign, two or more
// exponent digits. DIMZIN does not trim it.
std::string scientific_text(double magnitude, int precision, bool& isZero) {
  const Significant sig = significant_digits(magnitude);
  std::string mantissa = sig.digits.substr(0, static_cast<std::size_t>(precision) + 1);
  int exponent = magnitude == 0.0 ? 0 : sig.point - 1;
  if (sig.digits[static_cast<std::size_t>(precision) + 1] >= '5' && increment_digits(mantissa)) {
    mantissa.pop_back();
    ++exponent;
  }
  isZero = mantissa.find_first_not_of('0') == std::string::npos;
  if (isZero) exponent = 0;
  std::string text(1, mantissa[0]);
  if (precision > 0) text += "." + mantissa.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

// Which of feet and inches a feet-and-inches text shows, by DIMZIN 0..3:
// 0 drops zero feet and zero inches, 1 keeps both, 2 keeps zero feet and
// drops zero inches, 3 drops zero feet and keeps zero inches.
struct FeetInchesLayout {
  bool showFeet = true;
  bool showInches = true;
};

FeetInchesLayout feet_inches_layout(bool zeroFeet, bool zeroInches, int dimzin) {
  const int rule = dimzin & 3;
  FeetInchesLayout layout;
  layout.showFeet = !zeroFeet || rule == 1 || rule == 2;
  layout.showInches = !zeroInches || rule == 1 || rule == 3;
  // A length that rounds to nothing still prints its inches ("0\"").
  if (!layout.showFeet && !layout.showInches) layout.showInches = true;
  return layout;
}

std::string feet_inches_text(const FeetInchesLayout& layout, const std::string& feet,
                             const std::string& inches, int unitmode) {
  std::string text;
  if (layout.showFeet) text = feet + "'";
  if (layout.showFeet && layout.showInches && unitmode == 0) text += "-";
  if (layout.showInches) text += inches + "\"";
  return text;
}

// Splits a non-negative length into whole feet and the inches left over.
void split_feet(double magnitude, double& feet, double& inches) {
  inches = std::fmod(magnitude, 12.0);
  feet = (magnitude - inches) / 12.0;
}

std::string reduced_fraction(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t divisor = std::gcd(numerator, denominator);
  return std::to_string(numerator / divisor) + "/" + std::to_string(denominator / divisor);
}

// Whole and fraction as the host writes them: "5 1/2" (UNITMODE 0) or
// "5-1/2" (UNITMODE 1), "5" with no fraction, "1/2" with no whole unless the
// zero whole must stay (inches after printed feet: "4'-0 3/4\"").
std::string whole_and_fraction(const std::string& whole, bool zeroWhole, std::int64_t numerator,
                               std::int64_t denominator, bool keepZeroWhole, int unitmode) {
  if (numerator == 0) return whole;
  const std::string fraction = reduced_fraction(numerator, denominator);
  if (zeroWhole && !keepZeroWhole) return fraction;
  return whole + (unitmode == 0 ? " " : "-") + fraction;
}

std::string engineering_text(double magnitude, const DistanceFormat& format, bool& isZero) {
  double feet = 0.0;
  double inches = 0.0;
  split_feet(magnitude, feet, inches);
  RoundedDecimal roundedInches = round_decimal(inches, format.precision);
  if (roundedInches.integer == "12") {
    feet += 1.0;
    roundedInches = round_decimal(0.0, format.precision);
  }
  isZero = feet == 0.0 && roundedInches.isZero();
  const FeetInchesLayout layout = feet_inches_layout(feet == 0.0, roundedInches.isZero(), format.dimzin);
  return feet_inches_text(layout, whole_text(feet), decimal_text(roundedInches, format.dimzin),
                          format.unitmode);
}

std::string architectural_text(double magnitude, const DistanceFormat& format, bool& isZero) {
  const std::int64_t denominator = std::int64_t{1} << format.precision;
  double feet = 0.0;
  double inches = 0.0;
  split_feet(magnitude, feet, inches);
  std::int64_t steps = round_count(inches * static_cast<double>(denominator));
  if (steps >= 12 * denominator) {
    feet += 1.0;
    steps -= 12 * denominator;
  }
  const std::int64_t wholeInches = steps / denominator;
  const std::int64_t numerator = steps % denominator;
  isZero = feet == 0.0 && steps == 0;
  const FeetInchesLayout layout = feet_inches_layout(feet == 0.0, steps == 0, format.dimzin);
  const std::string inchText = whole_and_fraction(std::to_string(wholeInches), wholeInches == 0, numerator,
                                                  denominator, layout.showFeet, format.unitmode);
  return feet_inches_text(layout, whole_text(feet), inchText, format.unitmode);
}

std::string fractional_text(double magnitude, const DistanceFormat& format, bool& isZero) {
  const std::int64_t denominator = std::int64_t{1} << format.precision;
  double whole = std::floor(magnitude);
  std::int64_t steps = round_count((magnitude - whole) * static_cast<double>(denominator));
  if (steps >= denominator) {
    whole += 1.0;
    steps -= denominator;
  }
  isZero = whole == 0.0 && steps == 0;
  return whole_and_fraction(whole_text(whole), whole == 0.0, steps, denominator, false, format.unitmode);
}

// An angle in degrees split into whole degrees and a count of the smallest
// shown step: degrees (precision 0), minutes (1, 2), seconds (3, 4) or
// seconds with precision - 4 decimals (5..8).
struct DmsParts {
  double degrees = 0.0;
  std::int64_t steps = 0;
};

std::int64_t steps_per_degree(int precision) {
  if (precision == 0) return 1;
  if (precision <= 2) return 60;
  std::int64_t steps = 3600;
  for (int i = 4; i < precision; ++i) steps *= 10;
  return steps;
}

DmsParts split_dms(double degrees, int precision, bool wrapCircle) {
  const std::int64_t perDegree = steps_per_degree(precision);
  DmsParts parts;
  parts.degrees = std::floor(degrees);
  parts.steps = round_count((degrees - parts.degrees) * static_cast<double>(perDegree));
  if (parts.steps >= perDegree) {
    parts.degrees += 1.0;
    parts.steps -= perDegree;
  }
  if (wrapCircle && parts.degrees >= 360.0) parts.degrees -= 360.0;
  return parts;
}

std::string dms_text(const std::string& degrees, std::int64_t steps, int precision) {
  std::string text = degrees + "d";
  if (precision == 0) return text;
  if (precision <= 2) return text + std::to_string(steps) + "'";
  const int secondDecimals = precision > 4 ? precision - 4 : 0;
  std::int64_t secondScale = 1;
  for (int i = 0; i < secondDecimals; ++i) secondScale *= 10;
  const std::int64_t perMinute = 60 * secondScale;
  text += std::to_string(steps / perMinute) + "'";
  const std::int64_t rest = steps % perMinute;
  text += std::to_string(rest / secondScale);
  if (secondDecimals > 0) {
    const std::string decimals = std::to_string(rest % secondScale);
    text += "." + std::string(static_cast<std::size_t>(secondDecimals) - decimals.size(), '0') + decimals;
  }
  return text + "\"";
}

// Reduces an angle into [0, 2 pi).
double normalise_angle(double angle) {
  double reduced = std::fmod(angle, kTwoPi);
  if (reduced < 0.0) reduced += kTwoPi;
  if (reduced >= kTwoPi) reduced = 0.0;
  return reduced;
}

// A bearing from north or south toward east or west; the four exact
// directions print as a bare letter. The direction is decided on the rounded
// angle, so 89.9999 degrees at precision 0 is "N".
std::string bearing_text(double reducedAngle, const AngleFormat& format) {
  const std::int64_t perDegree = steps_per_degree(format.precision);
  const DmsParts parts = split_dms(reducedAngle * 180.0 / kPi, format.precision, true);
  const std::int64_t total = static_cast<std::int64_t>(parts.degrees) * perDegree + parts.steps;
  const std::int64_t quarter = 90 * perDegree;
  if (total % quarter == 0) return std::string(1, "ENWS"[total / quarter]);
  const char* from = total < 2 * quarter ? "N" : "S";
  const char* toward = (total < quarter || total > 3 * quarter) ? "E" : "W";
  std::int64_t bearing = 0;
  if (total < quarter) {
    bearing = quarter - total;
  } else if (total < 2 * quarter) {
    bearing = total - quarter;
  } else if (total < 3 * quarter) {
    bearing = 3 * quarter - total;
  } else {
    bearing = total - 3 * quarter;
  }
  const char* space = format.unitmode == 0 ? " " : "";
  return std::string(from) + space +
         dms_text(std::to_string(bearing / perDegree), bearing % perDegree, format.precision) + space + toward;
}

// Degrees, grads or radians as a decimal with an optional unit letter. A
// reduced angle that rounds up to the full circle (360 degrees, 400 grads)
// prints as 0; radians have no whole-numbered circle to roll into.
std::string decimal_angle_text(double magnitude, const AngleFormat& format, const char* fullCircle,
                               const char* suffix, bool& isZero) {
  RoundedDecimal rounded = round_decimal(magnitude, format.precision);
  if (fullCircle != nullptr && rounded.integer == fullCircle) rounded = round_decimal(0.0, format.precision);
  isZero = rounded.isZero();
  return decimal_text(rounded, format.dimzin) + suffix;
}

std::optional<std::string> checked_length(std::string text) {
  if (text.size() >= kUnitTextSize) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> formatDistance(double value, const DistanceFormat& format) {
  if (!in_range(format.units, 1, 5) || !in_range(format.precision, 0, kMaxPrecision) ||
      !in_range(format.dimzin, 0, 15) || !in_range(format.unitmode, 0, 1) || !std::isfinite(value))
    return std::nullopt;
  const double magnitude = std::fabs(value);
  bool isZero = false;
  std::string text;
  switch (format.units) {
    case 1:
      text = scientific_text(magnitude, format.precision, isZero);
      break;
    case 2: {
      const RoundedDecimal rounded = round_decimal(magnitude, format.precision);
      isZero = rounded.isZero();
      text = decimal_text(rounded, format.dimzin);
      break;
    }
    case 3:
      text = engineering_text(magnitude, format, isZero);
      break;
    case 4:
      text = architectural_text(magnitude, format, isZero);
      break;
    default:
      text = fractional_text(magnitude, format, isZero);
      break;
  }
  // One leading minus before the whole text, and none on a value that
  // rounds to zero.
  if (value < 0.0 && !isZero) text.insert(text.begin(), '-');
  return checked_length(std::move(text));
}

std::optional<std::string> formatAngle(double value, const AngleFormat& format, AngleReduction reduction) {
  if (!in_range(format.units, 0, 4) || !in_range(format.precision, 0, kMaxPrecision) ||
      !in_range(format.dimzin, 0, 15) || !in_range(format.unitmode, 0, 1) || !std::isfinite(value) ||
      !std::isfinite(format.angbase))
    return std::nullopt;
  const bool fromBase = reduction == AngleReduction::kFromBase;
  const double angle = fromBase ? value - format.angbase : value;
  // A raw angle near the double range overflows on conversion to degrees.
  if (!std::isfinite(angle) || !std::isfinite(angle * 200.0 / kPi)) return std::nullopt;
  if (format.units == 4) return checked_length(bearing_text(normalise_angle(angle), format));

  const double reduced = fromBase ? normalise_angle(angle) : angle;
  const double magnitude = std::fabs(reduced);
  bool isZero = false;
  std::string text;
  switch (format.units) {
    case 0:
      text = decimal_angle_text(magnitude * 180.0 / kPi, format, fromBase ? "360" : nullptr, "", isZero);
      break;
    case 1: {
      const DmsParts parts = split_dms(magnitude * 180.0 / kPi, format.precision, fromBase);
      isZero = parts.degrees == 0.0 && parts.steps == 0;
      text = dms_text(whole_text(parts.degrees), parts.steps, format.precision);
      break;
    }
    case 2:
      text = decimal_angle_text(magnitude * 200.0 / kPi, format, fromBase ? "400" : nullptr, "g", isZero);
      break;
    default:
      text = decimal_angle_text(magnitude, format, nullptr, "r", isZero);
      break;
  }
  if (reduced < 0.0 && !isZero) text.insert(text.begin(), '-');
  return checked_length(std::move(text));
}

}  // namespace standin

namespace {

// Copies a formatted text into the caller's 256-byte buffer.
int write_unit_text(const std::optional<std::string>& text, ACHAR* str) {
  if (!text) return RTERROR;
  std::memcpy(str, text->c_str(), text->size() + 1);
  return RTNORM;
}

int angle_to_string(double value, int unit, int prec, ACHAR* str, standin::AngleReduction reduction) noexcept {
  try {
    const DrawingVariables* vars = standin::internal::current_drawing_variables();
    if (vars == nullptr || str == nullptr) return RTERROR;
    standin::AngleFormat format;
    format.units = unit == -1 ? vars->aunits() : unit;
    format.precision = prec == -1 ? vars->auprec() : prec;
    format.dimzin = vars->dimzin();
    format.unitmode = vars->unitmode();
    format.angbase = vars->angbase();
    return write_unit_text(standin::formatAngle(value, format, reduction), str);
  } catch (...) {
    return RTERROR;
  }
}

}  // namespace

int acdbRToS(double value, int unit, int prec, ACHAR* str) noexcept {
  try {
    const DrawingVariables* vars = standin::internal::current_drawing_variables();
    if (vars == nullptr || str == nullptr) return RTERROR;
    standin::DistanceFormat format;
    format.units = unit == -1 ? vars->lunits() : unit;
    format.precision = prec == -1 ? vars->luprec() : prec;
    format.dimzin = vars->dimzin();
    format.unitmode = vars->unitmode();
    return write_unit_text(standin::formatDistance(value, format), str);
  } catch (...) {
    return RTERROR;
  }
}

int acdbAngToS(double value, int unit, int prec, ACHAR* str) noexcept {
  return angle_to_string(value, unit, prec, str, standin::AngleReduction::kFromBase);
}

int acdbRawAngToS(double value, int unit, int prec, ACHAR* str) noexcept {
  return angle_to_string(value, unit, prec, str, standin::AngleReduction::kRaw);
}
