// Measures and comparisons of plane vectors.
#include "cad/ge/vector2d.h"

#include "cad/ge/matrix2d.h"

#include <cmath>
#include <numbers>

// Computes lengths, angles and tolerant comparisons of plane vectors. The parallel, codirectional
// and perpendicular tests first reject vectors too short to have a direction, then compare unit
// vectors, so magnitude does not affect the answer. Normalising, rotating and transforming write
// to the vector itself and return it.
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

// hypot avoids overflow in the squares: (3e200, 4e200) still gives 5e200.
double AcGeVector2d::length() const { return std::hypot(x, y); }

double AcGeVector2d::angle() const {
  // atan2 returns pi for a zero y with a negative-zero x, so the zero vector is settled first.
  if (x == 0.0 && y == 0.0) return 0.0;
  const double a = std::atan2(y, x);
  // (0, -1) yields -pi/2, which becomes 3 pi/2.
  return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // atan2 of cross and dot keeps full precision near 0 and pi, where acos
  // of the normalised dot product loses half the digits.
  return std::fabs(std::atan2(crossProduct(v), dotProduct(v)));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  const double len = length();
  if (len <= tol.equalVector()) return *this;
  return {x / len, y / len};
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
  // Both new coordinates are computed from the old x and y before set stores either.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  set(c * x - s * y, s * x + c * y);
  return *this;
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) {
  *this = m * *this;
  return *this;
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // The cross product of unit vectors is the sine of their angle, so opposite vectors also count
  // as parallel.
  return std::fabs(normal().crossProduct(v.normal())) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // Opposite unit vectors differ by length 2, so they fail here.
  return normal().isEqualTo(v.normal(), tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y};
}
