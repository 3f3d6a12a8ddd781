// Products, inverses and the standard transformations of space, and the
// object coordinate system of a normal (the arbitrary-axis rule).
#include "cad/ge/matrix3d.h"
#include "cad/ge/internal/matrix_ops.h"

#include "cad/ge/plane.h"

#include <cmath>
#include <limits>
#include <utility>

// Builds, combines and inverts 4x4 homogeneous matrices of space, with the translation in column
// 3. Most work splits on whether the bottom row is exactly (0, 0, 0, 1): affine matrices take
// shorter determinant and inverse formulas, others the general ones. Inversion tests for
// singularity first, since neither inverse routine checks its divisors. The setTo functions
// replace the whole matrix, linear part first and translation last, and the plane and alignment
// functions are composed from the same coordinate-system, transpose and inverse steps.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

namespace standin::internal {
namespace {

// Exact comparison, so a bottom row that is off by rounding counts as projective and goes through
// the general formulas.
bool is_affine(const AcGeMatrix3d& m) {
  return m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 && m.entry[3][3] == 1.0;
}

// Reads only the upper-left 3x3 block. For an affine matrix this is the full determinant, as the
// bottom row adds nothing else.
double det3(const double a[4][4]) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

double column_length(const AcGeMatrix3d& m, int column, int rows) {
  double sum = 0.0;
  for (int r = 0; r < rows; ++r) sum += m.entry[r][column] * m.entry[r][column];
  return std::sqrt(sum);
}

// Stands for the missing inverse of a singular matrix; NaN carries through later arithmetic, where
// zeros or an identity would pass as a result.
AcGeMatrix3d nan_matrix() {
  AcGeMatrix3d m;
  for (auto& row : m.entry)
    for (double& e : row) e = std::numeric_limits<double>::quiet_NaN();
  return m;
}

// Singular when the determinant is below relTol times the cube (fourth
// power) of the longest column: a scale-free test, so a drawing in
// millimetres and one in kilometres are judged alike, while a matrix that
// flattens one direction against the others counts as singular.
bool is_singular(const AcGeMatrix3d& m, double relTol) {
  if (is_affine(m)) {
    // Only the linear columns are measured. Including column 3 would let a large translation raise
    // s and turn a regular matrix singular.
    const double s = std::fmax(column_length(m, 0, 3), std::fmax(column_length(m, 1, 3), column_length(m, 2, 3)));
    // A uniform scale of 0.001 gives 1e-9 against s * s * s = 1e-9, a ratio of 1. Writing the test
    // as a negated comparison makes NaN and the zero matrix singular too.
    return !(std::fabs(det3(m.entry)) > relTol * s * s * s);
  }
  double s = 0.0;
  for (int c = 0; c < 4; ++c) s = std::fmax(s, column_length(m, c, 4));
  return !(std::fabs(m.det()) > relTol * s * s * s * s);
}

// Expects a matrix that is_singular has passed, because every entry is divided by d. The bottom
// row of r keeps its identity values, so the result is affine again.
AcGeMatrix3d invert_affine(const AcGeMatrix3d& m) {
  const auto& a = m.entry;
  const double d = det3(a);
  AcGeMatrix3d r;
  r.entry[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / d;
  r.entry[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / d;
  r.entry[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / d;
  r.entry[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / d;
  r.entry[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / d;
  r.entry[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / d;
  r.entry[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / d;
  r.entry[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / d;
  r.entry[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / d;
  for (int i = 0; i < 3; ++i) {
    // Undoing q = L * p + t gives p = inverse(L) * q - inverse(L) * t, so the inverted linear rows
    // must be complete before this. With scale 2 and translation 6, the new translation is -(0.5 *
    // 6) = -3.
    r.entry[i][3] = -(r.entry[i][0] * a[0][3] + r.entry[i][1] * a[1][3] + r.entry[i][2] * a[2][3]);
  }
  return r;
}

// Gauss-Jordan elimination with partial pivoting, for projective matrices.
AcGeMatrix3d invert_general(const AcGeMatrix3d& m) {
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m.entry[r][c];
      // The right half starts as the identity and receives the same row operations; once the left
      // half has become the identity, the right half is the inverse.
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    // Takes the largest remaining entry of the column as divisor. A zero may stand on the diagonal
    // of a regular matrix, and a small divisor would magnify rounding errors.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
    // Copied first, because the loop turns a[col][col] into 1 and the entries after it would then
    // be divided by 1.
    const double p = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      // The pivot row is left alone; subtracting it from itself would wipe it out.
      if (r == col) continue;
      // Also copied ahead of the loop, which sets a[r][col] to zero while the later columns still
      // need the factor.
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.entry[i][j] = a[i][j + 4];
  return r;
}

}  // namespace
}  // namespace standin::internal

using namespace standin::internal;

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  *this = AcGeMatrix3d();
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  // A separate result keeps the operands unchanged during the multiplication, so m may be this
  // matrix.
  AcGeMatrix3d r;
  multiply_square(entry, m.entry, r.entry);
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) {
  *this = left * *this;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) {
  *this = *this * right;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& m1, const AcGeMatrix3d& m2) {
  *this = m1 * m2;
  return *this;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  return entries_equal(entry, m.entry, tol.equalVector());
}

double AcGeMatrix3d::det() const {
  if (is_affine(*this)) return det3(entry);
  // Expansion by 2x2 minors of the first two rows.
  const auto& a = entry;
  // s0 to s5 are the minors of rows 0 and 1, over the column pairs 01, 02, 03, 12, 13 and 23.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  // c5 to c0 are the minors of rows 2 and 3, each over the two columns that the s of complementary
  // index leaves out: s1 uses columns 0 and 2, c4 uses 1 and 3.
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  // The signs follow the permutation of the column pairs, so s1 and s4 are subtracted.
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const { return is_singular(*this, tol.equalVector()); }

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d r;
  // Uses the global tolerance; callers needing another limit, or a plain success flag, have the
  // two-argument form.
  if (!inverse(r, AcGeContext::gTol.equalVector())) return nan_matrix();
  return r;
}

// When the result is false, inverseMatrix keeps its former contents. The inverse is complete
// before it is assigned, so inverseMatrix may be this matrix.
bool AcGeMatrix3d::inverse(AcGeMatrix3d& inverseMatrix, double tol) const {
  if (is_singular(*this, tol)) return false;
  inverseMatrix = is_affine(*this) ? invert_affine(*this) : invert_general(*this);
  return true;
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  *this = inverse();
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  // Starting j at i + 1 swaps each pair once. On an affine matrix with a translation, the
  // translation lands in the bottom row and the result is no longer affine.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d r = *this;
  return r.transposeIt();
}

bool AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const {
  if (!is_affine(*this)) return false;
  // The columns are the images of the three axes; their directions must be perpendicular in pairs,
  // while their lengths may differ and reflections pass.
  const AcGeVector3d c[3] = {{entry[0][0], entry[1][0], entry[2][0]},
                             {entry[0][1], entry[1][1], entry[2][1]},
                             {entry[0][2], entry[1][2], entry[2][2]}};
  for (int i = 0; i < 3; ++i) {
    // Must come before normal() is used below, since a zero column has no direction.
    if (c[i].isZeroLength(tol)) return false;
    for (int j = i + 1; j < 3; ++j) {
      if (!(std::fabs(c[i].normal().dotProduct(c[j].normal())) <= tol.equalVector())) return false;
    }
  }
  return true;
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  const double l0 = column_length(*this, 0, 3);
  const double l1 = column_length(*this, 1, 3);
  const double l2 = column_length(*this, 2, 3);
  // Scales 2, 2, 3 pass isScaledOrtho but fail here, as the difference of 1 exceeds the tolerance
  // times 2.
  return std::fabs(l0 - l1) <= tol.equalVector() * l0 && std::fabs(l0 - l2) <= tol.equalVector() * l0;
}

// The longest image of a unit axis; translation and bottom row are ignored.
double AcGeMatrix3d::scale() const {
  double s = column_length(*this, 0, 3);
  s = std::fmax(s, column_length(*this, 1, 3));
  return std::fmax(s, column_length(*this, 2, 3));
}

// Writes column 3 alone and keeps the linear part, unlike setToTranslation, which resets
// everything first. Other setTo functions therefore call it as their last step.
AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  return setTranslation(v);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
  setToIdentity();
  const double len = axis.length();
  // A zero or NaN axis gives no direction to turn about, and the matrix stays the identity.
  if (!(len > 0.0)) return *this;
  const double x = axis.x / len;
  const double y = axis.y / len;
  const double z = axis.z / len;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double t = 1.0 - c;
  // The axis-angle formula for a unit axis, hence the division by len. For the Z axis the
  // upper-left block reduces to c, -s, s, c, the counter-clockwise rotation of the XY plane.
  entry[0][0] = t * x * x + c;
  entry[0][1] = t * x * y - s * z;
  entry[0][2] = t * x * z + s * y;
  entry[1][0] = t * x * y + s * z;
  entry[1][1] = t * y * y + c;
  entry[1][2] = t * y * z - s * x;
  entry[2][0] = t * x * z - s * y;
  entry[2][1] = t * y * z + s * x;
  entry[2][2] = t * z * z + c;
  // The centre stays put: translation = center - R * center.
  const AcGeVector3d rc = *this * center.asVector();
  // A quarter turn about Z through (1, 0, 0) gives rc = (0, 1, 0) and translation (1, -1, 0),
  // which brings the centre back to itself.
  return setTranslation(center.asVector() - rc);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) entry[i][i] = scale;
  // With scale 3 and a centre at x = 2 the translation is -4, and 3 * 2 - 4 = 2.
  return setTranslation(center.asVector() * (1.0 - scale));
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  setToIdentity();
  const AcGeVector3d n = plane.normal();
  // Subtracts twice the component along n, which is a reflection only if n has unit length. For
  // the plane z = 5, entry[2][2] becomes -1 and the translation 10, so z = 7 maps to 3.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) entry[i][j] -= 2.0 * n[i] * n[j];
  return setTranslation(n * (2.0 * plane.pointOnPlane().asVector().dotProduct(n)));
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point) {
  // Unlike point reflection in the plane, this has a negative determinant in space and reverses
  // handedness.
  return setToScaling(-1.0, point);
}

// Vectors are stored as columns without normalising or checking them, so dependent axes yield a
// singular matrix, and getCoordSystem reads back the same values.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][0] = xAxis[i];
    entry[i][1] = yAxis[i];
    entry[i][2] = zAxis[i];
    entry[i][3] = origin[i];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  for (unsigned i = 0; i < 3; ++i) {
    xAxis[i] = entry[i][0];
    yAxis[i] = entry[i][1];
    zAxis[i] = entry[i][2];
    origin[i] = entry[i][3];
  }
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  AcGeMatrix3d from;
  // The inverse of from turns a point into coordinates of the source system, and to places those
  // coordinates in the target system. With equal axes and origins at x = 1 and x = 5, the point x
  // = 1 goes to 0 and then to 5. Dependent source axes make the inverse, and with it the result,
  // NaN.
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  AcGeMatrix3d to;
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  *this = to * from.inverse();
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  setToIdentity();
  const double len = normal.length();
  // A zero normal defines no plane direction; the identity is kept.
  if (!(len > 0.0)) return *this;
  const AcGeVector3d n = normal / len;
  // The drawing format's arbitrary-axis rule: 1/64 is its fixed threshold.
  constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
  AcGeVector3d ax;
  // The helper axis must not be nearly parallel to n, or the cross product would shrink to zero.
  // Normal (0, 0, 1) takes the Y axis and gives ax = (1, 0, 0), ay = (0, 1, 0); normal (1, 0, 0)
  // takes Z and gives ax = (0, 1, 0), ay = (0, 0, 1). Another limit would turn the axes for
  // normals near Z.
  if (std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit) {
    ax = AcGeVector3d::kYAxis.crossProduct(n);
  } else {
    ax = AcGeVector3d::kZAxis.crossProduct(n);
  }
  // The helper axis is generally not perpendicular to n, so the cross product is shorter than 1,
  // down to about 1/64 in the Z branch.
  ax /= ax.length();
  // The order n x ax makes ax, ay, n right-handed; the other order would mirror the plane.
  AcGeVector3d ay = n.crossProduct(ax);
  ay /= ay.length();
  return setCoordSystem(AcGePoint3d::kOrigin, ax, ay, n);
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  // The translation follows, because this call resets the matrix; the plane's own point then
  // becomes the image of the origin.
  setToPlaneToWorld(plane.normal());
  return setTranslation(plane.pointOnPlane().asVector());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  return transposeIt();  // orthonormal, no translation
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
  setToPlaneToWorld(plane);
  // A transpose would move the translation to the bottom row, so this overload needs the full
  // inverse.
  return invert();
}

// The function called returns a reference to the temporary; returning by value copies the matrix
// before the temporary ends. The other static functions work the same way.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& point) { return AcGeMatrix3d().setToMirroring(point); }

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                           toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
  return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }
