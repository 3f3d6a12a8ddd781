// Matrices of space: inverses, determinants, points against vectors, and
// the object coordinate system of a normal.
#include "cad/ge/matrix3d.h"

#include "cad/ge/plane.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ge_test::Near;
constexpr double kPi = std::numbers::pi;

struct MatrixCase {
  const char* name;
  AcGeMatrix3d (*make)();
  // Checked with a tolerance relative to its size, so it must not be zero.
  double det;
  // True for rotations, mirrorings and uniform scalings, with or without a translation; a negative
  // determinant does not rule it out.
  bool uniScaledOrtho;
};

constexpr MatrixCase kMatrices[] = {
    {"identity", [] { return AcGeMatrix3d::kIdentity; }, 1.0, true},
    {"translation", [] { return AcGeMatrix3d::translation({3, -4, 5}); }, 1.0, true},
    {"rotation about a skew axis off the origin",
     [] { return AcGeMatrix3d::rotation(kPi / 6, {1, 2, 3}, {4, 5, 6}); }, 1.0, true},
    {"scaling about a point", [] { return AcGeMatrix3d::scaling(2.5, {1, 1, 1}); }, 15.625, true},
    {"tiny scaling is still invertible", [] { return AcGeMatrix3d::scaling(1e-4); }, 1e-12, true},
    {"mirroring in the plane z = 2",
     [] { return AcGeMatrix3d::mirroring(AcGePlane({0, 0, 2}, AcGeVector3d(0, 0, 1))); }, -1.0, true},
    {"point reflection", [] { return AcGeMatrix3d::mirroring(AcGePoint3d(1, 2, 3)); }, -1.0, true},
    {"plane to world of a tilted normal", [] { return AcGeMatrix3d::planeToWorld(AcGeVector3d(1, 1, 1)); }, 1.0,
     true},
    // The target axes are neither unit nor all of one length: det of [x y z].
    {"align to a skewed system",
     [] {
       // Starting from the world axes, the matrix has the target axes as its columns: det = (1*1 -
       // (-1)*1) * 2 = 4. The columns are perpendicular, but their lengths are sqrt(2), sqrt(2)
       // and 2, so the scaling is not uniform.
       return AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                          AcGeVector3d::kZAxis, {1, 2, 3}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2});
     },
     4.0, false},
    {"rotation after translation",
     [] { return AcGeMatrix3d::rotation(1.0, AcGeVector3d::kZAxis) * AcGeMatrix3d::translation({10, 0, 0}); },
     1.0, true},
    // A projective matrix exercises the general inverse.
    {"perspective",
     [] {
       AcGeMatrix3d m;
       // A nonzero entry in the bottom row makes the matrix projective: the probe with z = 2 gets
       // a fourth coordinate of 1 + 0.25*2 = 1.5. Neither entry set here has a partner across the
       // diagonal, so the determinant stays 1.
       m.entry[3][2] = 0.25;
       m.entry[0][1] = 0.5;
       return m;
     },
     1.0, false},
};

TEST(AcGeMatrix3d, InverseUndoesTheTransformation) {
  const AcGePoint3d probe(7, -3, 2);
  for (const MatrixCase& row : kMatrices) {
    SCOPED_TRACE(row.name);
    const AcGeMatrix3d m = row.make();
    const AcGeMatrix3d inverse = m.inverse();
    // Both orders are multiplied out, since rounding can affect a left and a right inverse
    // differently.
    EXPECT_TRUE((inverse * m).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE((m * inverse).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(Near(inverse * (m * probe), probe, 1e-10));
    // For the tiny scaling the allowed error is 1e-24. A fixed 1e-12 would accept a determinant of
    // zero there.
    EXPECT_NEAR(m.det(), row.det, 1e-12 * std::fabs(row.det));
    EXPECT_FALSE(m.isSingular());
    EXPECT_EQ(m.isUniScaledOrtho(), row.uniScaledOrtho);
    // A copy, because invert works in place and must agree with the inverse returned above.
    AcGeMatrix3d inPlace = m;
    inPlace.invert();
    EXPECT_TRUE(inPlace.isEqualTo(inverse));
  }
}

TEST(AcGeMatrix3d, SingularMatrixHasNoInverse) {
  AcGeMatrix3d flat = AcGeMatrix3d::kIdentity;
  flat.entry[2][2] = 0.0;  // projects onto the XY plane
  EXPECT_TRUE(flat.isSingular());
  // The two forms report failure differently: this one returns a matrix of NaN, while the one with
  // an output argument returns false and leaves that argument alone.
  EXPECT_TRUE(std::isnan(flat.inverse().entry[0][0]));
  // Starts as a recognizable translation, so that any write to it by the failed call would show.
  AcGeMatrix3d untouched = AcGeMatrix3d::translation({1, 2, 3});
  EXPECT_FALSE(flat.inverse(untouched, 1e-10));
  EXPECT_TRUE(untouched.isEqualTo(AcGeMatrix3d::translation({1, 2, 3})));

  // Rank-deficient only by a hair relative to its columns.
  AcGeMatrix3d nearlyFlat = AcGeMatrix3d::kIdentity;
  // Together with the 1e-9 below, this brackets the default threshold. The determinant alone
  // cannot decide: here it is 1e-11 and singular, while the uniform scaling by 1e-4 has 1e-12 and
  // is invertible.
  nearlyFlat.entry[2][2] = 1e-11;
  EXPECT_TRUE(nearlyFlat.isSingular());
  nearlyFlat.entry[2][2] = 1e-9;
  EXPECT_FALSE(nearlyFlat.isSingular());
}

struct TransformCase {
  const char* name;
  AcGeMatrix3d (*make)();
  AcGePoint3d point;
  AcGePoint3d expectedPoint;
  AcGeVector3d vector;
  AcGeVector3d expectedVector;
};

constexpr TransformCase kTransforms[] = {
    {"translation moves points, not vectors", [] { return AcGeMatrix3d::translation({1, 2, 3}); }, {1, 0, 0},
     {2, 2, 3}, {1, 0, 0}, {1, 0, 0}},
    {"rotation about an off-origin centre",
     [] { return AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, {1, 0, 0}); }, {2, 0, 0}, {1, 1, 0},
     {1, 0, 0}, {0, 1, 0}},
    {"scaling about a centre", [] { return AcGeMatrix3d::scaling(2.0, {1, 1, 1}); }, {2, 2, 2}, {3, 3, 3},
     {1, 0, 0}, {2, 0, 0}},
    {"mirroring in z = 2", [] { return AcGeMatrix3d::mirroring(AcGePlane({0, 0, 2}, AcGeVector3d(0, 0, 1))); },
     {0, 0, 0}, {0, 0, 4}, {0, 0, 1}, {0, 0, -1}},
    {"coordinate system", [] {
       // The point (1,0,0) lands on origin plus X axis, (5,0,0) + (0,1,0) = (5,1,0). The vector
       // (1,1,0) becomes the sum of the X and Y axes, (-1,1,0), without the origin.
       return AcGeMatrix3d().setCoordSystem({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
     },
     {1, 0, 0}, {5, 1, 0}, {1, 1, 0}, {-1, 1, 0}},
};

TEST(AcGeMatrix3d, PointsMoveWithTranslationAndVectorsDoNot) {
  for (const TransformCase& row : kTransforms) {
    SCOPED_TRACE(row.name);
    const AcGeMatrix3d m = row.make();
    // transformBy changes its object, so the constant row is copied first. The member form and the
    // product must give the same result.
    AcGePoint3d p = row.point;
    AcGeVector3d v = row.vector;
    EXPECT_TRUE(Near(p.transformBy(m), row.expectedPoint, 1e-12));
    EXPECT_TRUE(Near(v.transformBy(m), row.expectedVector, 1e-12));
    EXPECT_TRUE(Near(m * row.point, row.expectedPoint, 1e-12));
    EXPECT_TRUE(Near(m * row.vector, row.expectedVector, 1e-12));
  }
}

struct OcsCase {
  const char* name;
  AcGeVector3d normal;
  AcGeVector3d xAxis;
  AcGeVector3d yAxis;
};

// These z values give the tilted normals unit length, so the same numbers serve as components of
// the expected axes.
constexpr double kNz015 = 0.9998874936711629;  // sqrt(1 - 0.015^2)
constexpr double kNz016 = 0.9998719918069512;  // sqrt(1 - 0.016^2)
// 1/sqrt(2) and 1/sqrt(6), which normalize the diagonal case: Z x (1,1,1) = (-1,1,0), and the
// normal crossed with that gives (-1,-1,2).
constexpr double kR2 = 0.7071067811865475;
constexpr double kR6 = 0.4082482904638631;

// The two cap rows straddle 1/64 = 0.015625 with Nx = 0.015 and 0.016. The X axis jumps from
// nearly world X to world Y between them, so a changed limit or comparison shows up at once.
constexpr OcsCase kOcsCases[] = {
    {"world Z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {"a longer normal along Z", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
    // Extrusion (0,0,-1), as for mirrored entities: X is reversed.
    {"negative Z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {"world X", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"world Y", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    // |Nx| just below 1/64 takes the world Y axis into the cross product...
    {"just inside the polar cap", {0.015, 0, kNz015}, {kNz015, 0, -0.015}, {0, 1, 0}},
    // ...and just above it the world Z axis.
    {"just outside the polar cap", {0.016, 0, kNz016}, {0, 1, 0}, {-kNz016, 0, 0.016}},
    {"diagonal", {1, 1, 1}, {-kR2, kR2, 0}, {-kR6, -kR6, 2 * kR6}},
};

TEST(AcGeMatrix3d, PlaneToWorldFollowsTheArbitraryAxisRule) {
  for (const OcsCase& row : kOcsCases) {
    SCOPED_TRACE(row.name);
    const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(row.normal);
    AcGePoint3d origin;
    AcGeVector3d x;
    AcGeVector3d y;
    AcGeVector3d z;
    ocs.getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(Near(origin, AcGePoint3d::kOrigin, 0.0));
    EXPECT_TRUE(Near(x, row.xAxis, 1e-15));
    EXPECT_TRUE(Near(y, row.yAxis, 1e-15));
    // The row's normal need not be a unit vector: (0,0,5) has to yield the Z axis (0,0,1).
    EXPECT_TRUE(Near(z, row.normal.normal(), 1e-15));
    EXPECT_TRUE((AcGeMatrix3d::worldToPlane(row.normal) * ocs).isEqualTo(AcGeMatrix3d::kIdentity));
    // perpVector must follow the same axis rule as planeToWorld, or code mixing the two would
    // disagree about where angle 0 lies.
    EXPECT_TRUE(Near(row.normal.perpVector(), row.xAxis, 1e-15));
  }
}

TEST(AcGeMatrix3d, PlaneFormsPutTheOriginOnThePlane) {
  const AcGePlane plane({1, 2, 3}, AcGeVector3d(0, 0, -1));
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(plane);
  // The plane's X axis is (-1,0,0) for a normal of -Z, so (1,2,3) + (-1,0,0) = (0,2,3).
  EXPECT_TRUE(Near(toWorld * AcGePoint3d(1, 0, 0), {0, 2, 3}, 1e-15));
  EXPECT_TRUE((AcGeMatrix3d::worldToPlane(plane) * toWorld).isEqualTo(AcGeMatrix3d::kIdentity));
}

}  // namespace
