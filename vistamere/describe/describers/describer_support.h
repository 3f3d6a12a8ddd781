// What the built-in describers share: the tolerance, pi, and reading the
// drawing's unit variables.
#pragma once

#include <cmath>

namespace vistamere {

// Comparisons with zero and between lengths.
inline constexpr double kTolerance = 1e-8;

// atan2(0, -1), computed once while the module starts.
extern const double kPi;

inline bool IsZero(double value) { return std::fabs(value) < kTolerance; }
inline bool IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance; }

// LUPREC and AUNITS of the current drawing, -1 when they cannot be read.
int Luprec();
int Aunits();

}  // namespace vistamere
