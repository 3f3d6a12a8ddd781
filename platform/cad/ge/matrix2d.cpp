// Products, inverses and the standard transformations of the plane.
#include "cad/ge/matrix2d.h"
#include "cad/ge/internal/matrix_ops.h"

#include <cmath>
#include <limits>
#include <utility>

// Builds, combines and inverts 3x3 homogeneous matrices of the plane. The setTo functions
// overwrite the whole matrix, starting from the identity and then filling in the linear part and
// the translation column; the static functions run them on a temporary. Products are formed in a
// separate result before being assigned, and inversion first asks the same scale-free singularity
// test that isSingular uses, though always with the global tolerance.
const AcGeMatrix2d AcGeMatrix2d::kIdentity;

namespace standin::internal {
namespace {

// The comparison is exact: a bottom row off by rounding sends the matrix down the projective
// branch.
bool is_affine2(const AcGeMatrix2d& m) {
  return m.entry[2][0] == 0.0 && m.entry[2][1] == 0.0 && m.entry[2][2] == 1.0;
}

double column_length2(const AcGeMatrix2d& m, int column, int rows) {
  double sum = 0.0;
  for (int r = 0; r < rows; ++r) sum += m.entry[r][column] * m.entry[r][column];
  return std::sqrt(sum);
}

// As for space matrices: the determinant against the square (cube) of the
// longest column.
bool is_singular2(const AcGeMatrix2d& m, double relTol) {
  // The translation is kept out of the affine test, since a far-off origin would lengthen the
  // third column and make a sound linear part look singular.
  if (is_affine2(m)) {
    const double d = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
    const double s = std::fmax(column_length2(m, 0, 2), column_length2(m, 1, 2));
    // A uniform scale of 0.001 gives d = 1e-6 and s * s = 1e-6, a ratio of 1, so small scales
    // pass. The negated form also reports a zero matrix or a NaN determinant as singular.
    return !(std::fabs(d) > relTol * s * s);
  }
  double s = 0.0;
  for (int c = 0; c < 3; ++c) s = std::fmax(s, column_length2(m, c, 3));
  return !(std::fabs(m.det()) > relTol * s * s * s);
}

}  // namespace
}  // namespace standin::internal

using namespace standin::internal;

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() {
  *this = AcGeMatrix2d();
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const {
  // The product goes into its own matrix, so either operand may be the object that is assigned
  // afterwards, as in preMultBy and postMultBy.
  AcGeMatrix2d r;
  multiply_square(entry, m.entry, r.entry);
  return r;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& m) { return postMultBy(m); }

AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& left) {
  *this = left * *this;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& right) {
  *this = *this * right;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& m1, const AcGeMatrix2d& m2) {
  *this = m1 * m2;
  return *this;
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const {
  return entries_equal(entry, m.entry, tol.equalVector());
}

double AcGeMatrix2d::det() const {
  const auto& a = entry;
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const { return is_singular2(*this, tol.equalVector()); }

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  AcGeMatrix2d r;
  if (is_singular2(*this, AcGeContext::gTol.equalVector())) {
    for (auto& row : r.entry)
      for (double& e : row) e = std::numeric_limits<double>::quiet_NaN();
    return r;
  }
  const auto& a = entry;
  const double d = det();
  // Each entry is a cofactor, with rows and columns exchanged, over the determinant. For scale 2
  // and x translation 6, d is 4, entry[0][0] is 2 / 4 = 0.5 and entry[0][2] is -12 / 4 = -3.
  r.entry[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / d;
  r.entry[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / d;
  r.entry[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / d;
  r.entry[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / d;
  r.entry[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / d;
  r.entry[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / d;
  r.entry[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / d;
  r.entry[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / d;
  r.entry[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / d;
  return r;
}

AcGeMatrix2d& AcGeMatrix2d::invert() {
  *this = inverse();
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
  // Only pairs above the diagonal are visited; going over all pairs would swap each one twice and
  // change nothing.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d r = *this;
  return r.transposeIt();
}

bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const {
  if (!is_affine2(*this)) return false;
  const AcGeVector2d c0(entry[0][0], entry[1][0]);
  const AcGeVector2d c1(entry[0][1], entry[1][1]);
  const double l0 = c0.length();
  const double l1 = c1.length();
  if (!(l0 > 0.0) || !(l1 > 0.0)) return false;
  // The lengths are compared relative to l0, and the dot product relative to l0 * l1 bounds the
  // cosine between the columns. The sign of the determinant is not looked at, so reflections pass.
  return std::fabs(l0 - l1) <= tol.equalVector() * l0 &&
         std::fabs(c0.dotProduct(c1)) <= tol.equalVector() * l0 * l1;
}

// The longer image of the two unit axes; the translation does not count.
double AcGeMatrix2d::scale() const { return std::fmax(column_length2(*this, 0, 2), column_length2(*this, 1, 2)); }

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v) {
  setToIdentity();
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  setToIdentity();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  // The translation is center - R * center, which keeps the centre fixed: a quarter turn about (1,
  // 0) gets translation (1, -1), and (1, 0) maps to (0, 1) + (1, -1) = (1, 0).
  entry[0][2] = center.x - (c * center.x - s * center.y);
  entry[1][2] = center.y - (s * center.x + c * center.y);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center) {
  setToIdentity();
  entry[0][0] = scale;
  entry[1][1] = scale;
  // Scale 3 about x = 2 gives translation -4, and 2 * 3 - 4 = 2 stays put.
  entry[0][2] = center.x * (1.0 - scale);
  entry[1][2] = center.y * (1.0 - scale);
  return *this;
}

// A scale of -1 is, in the plane, also a half turn: the determinant stays positive and orientation
// is kept.
AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& point) { return setToScaling(-1.0, point); }

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                                           const AcGeVector2d& yAxis) {
  // The axes become columns as given, neither normalised nor checked; parallel axes make a
  // singular matrix.
  setToIdentity();
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const {
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
  origin.set(entry[0][2], entry[1][2]);
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scale, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToScaling(scale, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& point) { return AcGeMatrix2d().setToMirroring(point); }
