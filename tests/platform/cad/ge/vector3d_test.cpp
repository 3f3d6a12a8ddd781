// Points and vectors: equality on both sides of the tolerance, angles and
// directions.
#include "cad/ge/vector3d.h"

#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector2d.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ge_test::Near;
// Checks equality, angles and basic products of points and vectors in two and three dimensions.
// Tables give pairs of values with the expected answer, and the same rows drive the 2D and 3D
// types. Comparisons without an explicit tolerance read the global AcGeContext::gTol, so the test
// that changes it must put it back before it ends.
constexpr double kPi = std::numbers::pi;

struct EqualityCase {
  const char* name;
  double offset;    // distance between the two values
  // Zero is a marker and not a tolerance: it selects the operators and the default argument
  // instead of an explicit AcGeTol.
  double tol;       // 0: the default AcGeContext::gTol
  bool equal;
};

constexpr EqualityCase kEqualityCases[] = {
    {"identical", 0.0, 0.0, true},
    {"half the default tolerance", 0.5e-10, 0.0, true},
    {"twice the default tolerance", 2e-10, 0.0, false},
    {"within a wider tolerance", 5e-7, 1e-6, true},
    {"beyond a wider tolerance", 2e-6, 1e-6, false},
};

TEST(AcGeEquality, PointsAndVectorsCompareWithinTheirTolerance) {
  // The offset runs along a skew direction so that no single coordinate
  // decides.
  const AcGeVector3d direction = AcGeVector3d(1, 2, 2) / 3.0;
  for (const EqualityCase& row : kEqualityCases) {
    SCOPED_TRACE(row.name);
    // Near 1000 neighbouring doubles are about 1e-13 apart, far below the smallest nonzero offset
    // of 0.5e-10, so rounding cannot change a result.
    const AcGePoint3d p(1000, -20, 3);
    const AcGePoint3d q = p + direction * row.offset;
    const AcGeVector3d v(0.6, 0.8, 0);
    const AcGeVector3d w = v + direction * row.offset;
    const AcGePoint2d p2(5, 7);
    // (0.6, 0.8) has length 1, as the 3D direction does, so the offset is the true distance here
    // too.
    const AcGePoint2d q2 = p2 + AcGeVector2d(0.6, 0.8) * row.offset;
    if (row.tol == 0.0) {
      EXPECT_EQ(p.isEqualTo(q), row.equal);
      EXPECT_EQ(p == q, row.equal);
      EXPECT_EQ(p != q, !row.equal);
      EXPECT_EQ(v == w, row.equal);
      EXPECT_EQ(p2 == q2, row.equal);
    } else {
      // The point and vector tolerances get the same value, so one row fits both kinds.
      const AcGeTol tol(row.tol, row.tol);
      EXPECT_EQ(p.isEqualTo(q, tol), row.equal);
      EXPECT_EQ(v.isEqualTo(w, tol), row.equal);
      EXPECT_EQ(p2.isEqualTo(q2, tol), row.equal);
    }
  }
}

TEST(AcGeEquality, ChangingTheGlobalToleranceChangesTheOperators) {
  const AcGeTol saved = AcGeContext::gTol;
  const AcGePoint3d p(0, 0, 0);
  const AcGePoint3d q(1e-7, 0, 0);
  // The distance 1e-7 lies between the default tolerance and the 1e-6 set next. These checks are
  // EXPECT and not ASSERT because an early return would skip the restore.
  EXPECT_FALSE(p == q);
  AcGeContext::gTol.setEqualPoint(1e-6);
  EXPECT_TRUE(p == q);
  AcGeContext::gTol = saved;
}

// One pair of directions with two answers: the unsigned angle lies between 0 and pi, while the one
// about Z runs on to a full turn. From +X to -Y they are pi / 2 and 3 pi / 2.
struct AngleCase {
  const char* name;
  AcGeVector3d from;
  AcGeVector3d to;
  double unsignedAngle;
  double aboutZ;  // counter-clockwise about +Z
};

constexpr AngleCase kAngleCases[] = {
    {"quarter turn", {1, 0, 0}, {0, 1, 0}, kPi / 2, kPi / 2},
    {"three quarters about Z", {1, 0, 0}, {0, -1, 0}, kPi / 2, 3 * kPi / 2},
    {"opposite", {2, 0, 0}, {-3, 0, 0}, kPi, kPi},
    {"same direction", {1, 1, 0}, {2, 2, 0}, 0.0, 0.0},
    // A tiny angle keeps its digits (acos of the dot product would not).
    {"tiny", {1, 0, 0}, {1, 1e-9, 0}, 1e-9, 1e-9},
};

TEST(AcGeVector3d, AnglesBetweenVectors) {
  for (const AngleCase& row : kAngleCases) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(row.from.angleTo(row.to), row.unsignedAngle, 1e-15);
    EXPECT_NEAR(row.from.angleTo(row.to, AcGeVector3d::kZAxis), row.aboutZ, 1e-15);
    // The rows lie in the XY plane, so dropping z loses nothing.
    const AcGeVector2d from2(row.from.x, row.from.y);
    const AcGeVector2d to2(row.to.x, row.to.y);
    EXPECT_NEAR(from2.angleTo(to2), row.unsignedAngle, 1e-15);
    // The difference of two headings is negative when the turn passes +X; from 3 pi / 2 to 0 it is
    // -3 pi / 2, and adding 2 pi gives pi / 2.
    EXPECT_NEAR(to2.angle() - from2.angle() + (to2.angle() < from2.angle() ? 2 * kPi : 0.0), row.aboutZ, 1e-15);
  }
}

TEST(AcGeVector3d, DirectionsAndProducts) {
  EXPECT_TRUE(Near(AcGeVector3d(3, 0, 4).normal(), {0.6, 0, 0.8}, 1e-16));
  // A zero vector has no direction and stays as it is.
  EXPECT_TRUE(Near(AcGeVector3d(0, 0, 0).normal(), {0, 0, 0}, 0.0));
  EXPECT_TRUE(Near(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis, 0.0));
  // Parallel ignores the sense of the vectors, codirectional does not: the second vector is -2
  // times the first.
  EXPECT_TRUE(AcGeVector3d(1, 2, 3).isParallelTo({-2, -4, -6}));
  EXPECT_FALSE(AcGeVector3d(1, 2, 3).isCodirectionalTo({-2, -4, -6}));
  EXPECT_TRUE(AcGeVector3d(1, 2, 3).isPerpendicularTo({3, 0, -1}));
  EXPECT_FALSE(AcGeVector3d(0, 0, 0).isParallelTo({1, 0, 0}));
  AcGeVector3d v(1, 0, 0);
  // The cosine of the rounded pi / 2 is about 6e-17 and not zero, which the tolerance of 1e-16
  // just admits.
  EXPECT_TRUE(Near(v.rotateBy(kPi / 2, AcGeVector3d::kZAxis), {0, 1, 0}, 1e-16));
  EXPECT_TRUE(Near(AcGeVector3d(1, 2, 3).orthoProject(AcGeVector3d::kZAxis), {1, 2, 0}, 0.0));
  // Headings count from 0 up to 2 pi, so this is 5 pi / 4 and not the -3 pi / 4 that atan2
  // returns.
  EXPECT_NEAR(AcGeVector2d(-1, -1).angle(), 5 * kPi / 4, 1e-15);
  EXPECT_NEAR(AcGeVector2d(1, 0).crossProduct({0, 2}), 2.0, 0.0);
  // Relative to the centre (1, 0) the point is (1, 0), which turns to (0, 1) and lands on (1, 1).
  EXPECT_TRUE(Near(AcGePoint2d(2, 0).rotateBy(kPi / 2, {1, 0}), {1, 1}, 1e-15));
}

}  // namespace
