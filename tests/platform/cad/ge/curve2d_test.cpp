// Plane lines, circular and elliptical arcs: lengths, areas, parameters and
// extents against closed forms.
#include "cad/ge/curve2d.h"

#include "cad/ge/circ_arc2d.h"
#include "cad/ge/ellip_arc2d.h"
#include "cad/ge/line_seg2d.h"
#include "cad/ge/matrix2d.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ge_test::Near;
constexpr double kPi = std::numbers::pi;

// Full arc length and area between the arc and its chord, whole interval.
void ExpectLengthAndArea(const AcGeCurve2d& curve, double length, double area, double tol) {
  AcGeInterval range;
  curve.getInterval(range);
  EXPECT_NEAR(curve.length(range.lowerBound(), range.upperBound()), length, tol);
  double value = 12345.0;
  ASSERT_TRUE(curve.area(range.lowerBound(), range.upperBound(), value));
  EXPECT_NEAR(value, area, tol);
  double reversed = 0.0;
  ASSERT_TRUE(curve.area(range.upperBound(), range.lowerBound(), reversed));
  EXPECT_NEAR(reversed, -area, tol);
}

struct ArcCase {
  const char* name;
  double radius;
  double start;
  double end;
  bool clockwise;
  double length;
  double area;  // between the arc and its chord
};

constexpr ArcCase kArcs[] = {
    {"full circle", 2.0, 0.0, 2 * kPi, false, 4 * kPi, 4 * kPi},
    {"half circle over its diameter", 2.0, 0.0, kPi, false, 2 * kPi, 2 * kPi},
    {"quarter: sector less triangle", 2.0, 0.0, kPi / 2, false, kPi, kPi - 2.0},
    {"three quarters: sector plus triangle", 1.0, 0.0, 3 * kPi / 2, false, 3 * kPi / 2, 3 * kPi / 4 + 0.5},
    // 350 to 10 degrees sweeps 20 degrees, not 340.
    {"across zero", 1.0, 350 * kPi / 180, 10 * kPi / 180, false, 20 * kPi / 180,
     0.5 * (20 * kPi / 180 - 0.34202014332566873)},
    {"clockwise full circle", 1.0, 0.0, 2 * kPi, true, 2 * kPi, -kPi},
    {"clockwise quarter", 1.0, 0.0, kPi / 2, true, kPi / 2, -(kPi / 4 - 0.5)},
    // A sliver, where D - sin D cancels almost entirely.
    {"sliver", 1000.0, 0.0, 1e-4, false, 0.1, 1000.0 * 1000.0 * 1e-12 / 12.0},
};

TEST(AcGeCircArc2d, LengthAndAreaMatchClosedForms) {
  for (const ArcCase& row : kArcs) {
    SCOPED_TRACE(row.name);
    const AcGeCircArc2d arc({3, -1}, row.radius, row.start, row.end, AcGeVector2d::kXAxis, row.clockwise);
    ExpectLengthAndArea(arc, row.length, row.area, 1e-12 * (1.0 + std::fabs(row.area)));
    EXPECT_NEAR(arc.endAng() - arc.startAng(), row.length / row.radius, 1e-14);
  }
}

TEST(AcGeCircArc2d, BulgeAndThreePointForms) {
  // Bulge 1 is a half circle, counter-clockwise: it passes below the chord
  // from (0,0) to (2,0).
  const AcGeCircArc2d half({0, 0}, {2, 0}, 1.0);
  EXPECT_TRUE(Near(half.center(), {1, 0}, 1e-15));
  EXPECT_NEAR(half.radius(), 1.0, 1e-15);
  EXPECT_TRUE(Near(half.evalPoint(half.startAng() + kPi / 2), {1, -1}, 1e-15));
  ExpectLengthAndArea(half, kPi, kPi / 2, 1e-14);

  // Bulge -tan(pi/8) is a clockwise quarter.
  const AcGeCircArc2d quarter({1, 0}, {0, 1}, -std::tan(kPi / 8));
  EXPECT_TRUE(quarter.isClockWise());
  EXPECT_TRUE(Near(quarter.center(), {1, 1}, 1e-15));
  EXPECT_TRUE(Near(quarter.endPoint(), {0, 1}, 1e-15));
  ExpectLengthAndArea(quarter, kPi / 2, -(kPi / 4 - 0.5), 1e-14);

  // A height of 1 over a chord of 2 is the same half circle as bulge 1.
  const AcGeCircArc2d byHeight({0, 0}, {2, 0}, 1.0, Adesk::kFalse);
  EXPECT_TRUE(Near(byHeight.center(), {1, 0}, 1e-15));

  const AcGeCircArc2d through({2, 0}, {0, 2}, {-2, 0});
  EXPECT_TRUE(Near(through.center(), {0, 0}, 1e-15));
  EXPECT_FALSE(through.isClockWise());
  EXPECT_NEAR(through.length(through.startAng(), through.endAng()), 2 * kPi, 1e-14);
  const AcGeCircArc2d throughClockwise({-2, 0}, {0, 2}, {2, 0});
  EXPECT_TRUE(throughClockwise.isClockWise());

  // Degenerate input gives no arc rather than a made-up one.
  double area = 0.0;
  const AcGeCircArc2d collinear({0, 0}, {1, 0}, {2, 0});
  EXPECT_TRUE(std::isnan(collinear.radius()));
  EXPECT_FALSE(collinear.area(0.0, 1.0, area));
  EXPECT_TRUE(std::isnan(AcGeCircArc2d({0, 0}, {2, 0}, 0.0).radius()));
  EXPECT_TRUE(std::isnan(AcGeCircArc2d({1, 1}, {1, 1}, 0.5).radius()));
}

TEST(AcGeCircArc2d, ParameterOfAPointNearTheGapPicksTheNearerEnd) {
  // The arc from 0 to 270 degrees; its gap is the fourth quadrant.
  const AcGeCircArc2d arc({0, 0}, 1.0, 0.0, 3 * kPi / 2);
  EXPECT_NEAR(arc.paramOf({0, 1}), kPi / 2, 1e-15);
  // Just below the start, the nearest point is the start, not the end.
  EXPECT_TRUE(Near(arc.closestPointTo({1, -0.01}), {1, 0}, 1e-15));
  EXPECT_TRUE(Near(arc.closestPointTo({0.01, -1}), {0, -1}, 1e-15));
  EXPECT_TRUE(Near(arc.closestPointTo({3, 3}), {std::sqrt(0.5), std::sqrt(0.5)}, 1e-15));
  EXPECT_NEAR(arc.distanceTo({0, 0.5}), 0.5, 1e-15);
}

TEST(AcGeCircArc2d, BoundingBoxIncludesQuadrantPointsInside) {
  const AcGeCircArc2d top({0, 0}, 1.0, kPi / 4, 3 * kPi / 4);
  AcGePoint2d lo;
  AcGePoint2d hi;
  top.orthoBoundBlock().getMinMaxPoints(lo, hi);
  EXPECT_TRUE(Near(lo, {-std::sqrt(0.5), std::sqrt(0.5)}, 1e-15));
  EXPECT_TRUE(Near(hi, {std::sqrt(0.5), 1.0}, 1e-15));
}

TEST(AcGeCircArc2d, TransformKeepsTheShapeOrRefusesIt) {
  AcGeCircArc2d arc({1, 0}, 1.0, 0.0, kPi / 2);
  AcGeMatrix2d mirror;
  mirror.entry[0][0] = -1.0;  // reflect in the Y axis
  arc.transformBy(AcGeMatrix2d::scaling(2.0) * mirror);
  EXPECT_NEAR(arc.radius(), 2.0, 1e-15);
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_TRUE(Near(arc.startPoint(), {-4, 0}, 1e-15));
  EXPECT_TRUE(Near(arc.endPoint(), {-2, 2}, 1e-15));
  double area = 0.0;
  ASSERT_TRUE(arc.area(arc.startAng(), arc.endAng(), area));
  EXPECT_NEAR(area, -4.0 * (kPi / 4 - 0.5), 1e-14);

  AcGeMatrix2d stretch;
  stretch.entry[0][0] = 2.0;
  arc.transformBy(stretch);
  EXPECT_TRUE(std::isnan(arc.radius()));
}

// The perimeter of an ellipse by the Gauss-Kummer series, independent of
// the quadrature the library uses.
double EllipsePerimeter(double a, double b) {
  const double h = std::pow((a - b) / (a + b), 2);
  double sum = 1.0;
  double coefficient = 1.0;  // binom(1/2, n)
  double power = 1.0;
  for (int n = 1; n < 60; ++n) {
    coefficient *= (0.5 - (n - 1)) / n;
    power *= h;
    sum += coefficient * coefficient * power;
  }
  return kPi * (a + b) * sum;
}

struct EllipseCase {
  const char* name;
  double start;
  double end;
  bool clockwise;
  double lengthFraction;  // of the whole perimeter
  double area;            // between the arc and its chord, a = 3, b = 2
};

constexpr EllipseCase kEllipses[] = {
    {"full", 0.0, 2 * kPi, false, 1.0, 6 * kPi},
    {"half over the major axis", 0.0, kPi, false, 0.5, 3 * kPi},
    {"quarter: sector less triangle", 0.0, kPi / 2, false, 0.25, 1.5 * kPi - 3.0},
    {"quarter from the minor axis", kPi / 2, kPi, false, 0.25, 1.5 * kPi - 3.0},
    {"clockwise full", 0.0, 2 * kPi, true, 1.0, -6 * kPi},
    // The affine image of a unit-circle segment of pi/3, scaled by a b = 6.
    {"sixth of a turn", kPi / 3, 2 * kPi / 3, false, -1.0, kPi - 3.0 * std::numbers::sqrt3 / 2.0},
};

TEST(AcGeEllipArc2d, LengthAndAreaMatchClosedForms) {
  const double perimeter = EllipsePerimeter(3.0, 2.0);
  const AcGeVector2d major = AcGeVector2d(1, 1).normal();
  for (const EllipseCase& row : kEllipses) {
    SCOPED_TRACE(row.name);
    const AcGeVector2d minor = row.clockwise ? -major.perpVector() : major.perpVector();
    const AcGeEllipArc2d ellipse({10, 20}, major, minor, 3.0, 2.0, row.start, row.end);
    EXPECT_EQ(ellipse.isClockWise(), row.clockwise);
    AcGeInterval range;
    ellipse.getInterval(range);
    double area = 0.0;
    ASSERT_TRUE(ellipse.area(range.lowerBound(), range.upperBound(), area));
    EXPECT_NEAR(area, row.area, 1e-12);
    if (row.lengthFraction > 0.0) {
      EXPECT_NEAR(ellipse.length(range.lowerBound(), range.upperBound()), row.lengthFraction * perimeter, 1e-10);
    }
  }
}

TEST(AcGeEllipArc2d, ParameterAtLengthInvertsLength) {
  const AcGeEllipArc2d ellipse({0, 0}, {1, 0}, {0, 1}, 5.0, 1.0, 0.3, 5.0);
  const double total = ellipse.length(0.3, 5.0);
  for (double fraction : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(fraction);
    const double forward = ellipse.paramAtLength(0.3, fraction * total);
    EXPECT_NEAR(ellipse.length(0.3, forward), fraction * total, 1e-9);
    const double backward = ellipse.paramAtLength(5.0, fraction * total, Adesk::kFalse);
    EXPECT_NEAR(ellipse.length(backward, 5.0), fraction * total, 1e-9);
  }
  // Longer than the arc: the end.
  EXPECT_DOUBLE_EQ(ellipse.paramAtLength(0.3, 2 * total), 5.0);
}

TEST(AcGeEllipArc2d, TransformedEllipseKeepsItsPointsAndArea) {
  AcGeEllipArc2d ellipse({1, 2}, {1, 0}, {0, 1}, 3.0, 1.0, 0.2, 2.0);
  const AcGePoint2d start = ellipse.startPoint();
  const AcGePoint2d end = ellipse.endPoint();
  double before = 0.0;
  ASSERT_TRUE(ellipse.area(0.2, 2.0, before));
  // A shear is not a similarity, yet the image is still an ellipse.
  AcGeMatrix2d shear;
  shear.entry[0][1] = 0.5;
  ellipse.transformBy(shear);
  EXPECT_TRUE(Near(ellipse.startPoint(), shear * start, 1e-13));
  EXPECT_TRUE(Near(ellipse.endPoint(), shear * end, 1e-13));
  EXPECT_NEAR(ellipse.majorAxis().dotProduct(ellipse.minorAxis()), 0.0, 1e-15);
  double after = 0.0;
  ASSERT_TRUE(ellipse.area(ellipse.startAng(), ellipse.endAng(), after));
  EXPECT_NEAR(after, before * shear.det(), 1e-13);
}

TEST(AcGeEllipArc2d, BoundingBoxOfARotatedEllipse) {
  // a = 2, b = 1 at 90 degrees: the box is 2 wide and 4 high.
  const AcGeEllipArc2d ellipse({0, 0}, {0, 1}, {-1, 0}, 2.0, 1.0);
  AcGePoint2d lo;
  AcGePoint2d hi;
  ellipse.orthoBoundBlock().getMinMaxPoints(lo, hi);
  EXPECT_TRUE(Near(lo, {-1, -2}, 1e-15));
  EXPECT_TRUE(Near(hi, {1, 2}, 1e-15));
}

TEST(AcGeLineSeg2d, MeasuresAndProjections) {
  const AcGeLineSeg2d line({1, 1}, {4, 5});
  ExpectLengthAndArea(line, 5.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(line.paramAtLength(0.0, 2.5), 0.5);
  EXPECT_DOUBLE_EQ(line.paramOf({4, 5}), 1.0);
  EXPECT_TRUE(Near(line.closestPointTo({10, 10}), {4, 5}, 0.0));
  double area = 0.0;
  EXPECT_FALSE(line.area(0.0, 1.5, area));
}

}  // namespace
