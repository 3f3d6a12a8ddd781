// Lengths and angles as text in the host's unit modes (rtos / angtos).
//
//   char text[256];
//   acdbRToS(17.5, 4, 2, text);        // "1'-5 1/2\"" (LUNITS 4, 1/4 grid)
//   acdbAngToS(kPi / 4, 4, 0, text);   // "N 45d E"
//
//   // Without a drawing, with the settings spelled out:
//   standin::formatDistance(15.5, {.units = 3, .precision = 4});  // "1'-3.5000\""
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cad/base/ac_char.h"

// Every formatter writes a zero-terminated text of fewer than 256 bytes, so
// the caller's buffer must hold 256 bytes (standin::kUnitTextSize).
//
// acdbRToS formats a length. `unit` is a LUNITS mode (1 scientific, 2 decimal,
// 3 engineering, 4 architectural, 5 fractional) and `prec` 0..8 the decimal
// places (modes 1..3) or the fraction grid 1/2^prec (modes 4 and 5); -1 for
// either means the current drawing's LUNITS or LUPREC. DIMZIN and UNITMODE
// come from the current drawing.
// Success: RTNORM, `str` holds the text.
// Failure: RTERROR, `str` untouched: unit or precision out of range, no
// current drawing, a value that is not finite, `str` null, or a text that
// would need 256 bytes or more.
int acdbRToS(double value, int unit, int prec, ACHAR* str) noexcept;

// acdbAngToS formats an angle in radians: the angle minus ANGBASE, reduced
// into [0, 2 pi), in an AUNITS mode (0 degrees, 1 d/m/s, 2 grads, 3 radians,
// 4 surveyor's bearing) with `prec` 0..8; -1 means AUNITS or AUPREC. ANGDIR
// does not change the text. DIMZIN and UNITMODE come from the current drawing.
// Success and failure as for acdbRToS.
int acdbAngToS(double value, int unit, int prec, ACHAR* str) noexcept;

// acdbRawAngToS is acdbAngToS without ANGBASE and without reduction: -pi/4
// prints "-45". A surveyor's bearing is still taken from the reduced angle,
// as a bearing only exists on the circle.
int acdbRawAngToS(double value, int unit, int prec, ACHAR* str) noexcept;

namespace standin {

// Bytes a caller's buffer must hold for any formatter above.
inline constexpr std::size_t kUnitTextSize = 256;

// The settings a length is formatted with.
struct DistanceFormat {
  int units = 2;      // LUNITS 1..5
  int precision = 4;  // LUPREC 0..8
  int dimzin = 0;     // DIMZIN 0..15
  int unitmode = 0;   // UNITMODE 0..1
};

// The settings an angle is formatted with.
struct AngleFormat {
  int units = 0;         // AUNITS 0..4
  int precision = 0;     // AUPREC 0..8
  int dimzin = 0;        // DIMZIN 0..15, bits 4 and 8 matter
  int unitmode = 0;      // UNITMODE 0..1, only the bearing's spaces
  double angbase = 0.0;  // radians
};

enum class AngleReduction {
  kFromBase,  // normalise(angle - angbase) into [0, 2 pi), as acdbAngToS
  kRaw,       // the angle as given, as acdbRawAngToS
};

// The text of a length, or nullopt when a setting is out of range, the value
// is not finite or the text would need kUnitTextSize bytes or more. Rounding
// is half away from zero on the value's 15-significant-digit decimal form, so
// 2.675 at two places gives "2.68".
[[nodiscard]] std::optional<std::string> formatDistance(double value, const DistanceFormat& format);

// The text of an angle in radians; nullopt as for formatDistance.
[[nodiscard]] std::optional<std::string> formatAngle(double value, const AngleFormat& format,
                                                     AngleReduction reduction);

}  // namespace standin
