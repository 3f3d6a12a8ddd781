// AcGeScale3d, three scale factors along the axes (a block reference's
// scale).
#pragma once

#include <cmath>

#include "cad/ge/ge_context.h"

// Holds three independent factors that start at 1, so a default scale changes nothing. Scales
// combine factor by factor, and indexing reaches the same three fields by number. Equality
// compares the factors one at a time, not by the length of their difference.
class AcGeScale3d {
 public:
  constexpr AcGeScale3d() = default;
  // Being explicit, this keeps a plain number from silently passing where a scale is expected.
  constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const AcGeScale3d kIdentity;

  double operator[](unsigned int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  double& operator[](unsigned int i) { return i == 0 ? sx : i == 1 ? sy : sz; }
  // (1, 2, 3) times (2, 2, 2) gives (2, 4, 6).
  AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  AcGeScale3d operator*(double factor) const { return {sx * factor, sy * factor, sz * factor}; }
  AcGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
  // Each factor within tol.equalVector() of the other's.
  bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
  }
  bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const AcGeScale3d& s) const { return !isEqualTo(s); }

  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;
};
