// Regions: area, perimeter, centroid, extents and area properties of
// profiles with straight and circular edges and holes, in any plane.
#include "cad/modeler/region.h"

#include "cad/ge/circ_arc2d.h"
#include "cad/ge/composite_curve2d.h"
#include "cad/ge/line_seg2d.h"
#include "modeler_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using modeler_test::Loop;
using modeler_test::Near;
using standin::modeler::AreaProperties;
using standin::modeler::Profile;
using standin::modeler::ProfileLoop;
using standin::modeler::Region;
constexpr double kPi = std::numbers::pi;

// A 10 x 6 rectangle from the origin with corners of radius 1, as a
// polyline gives it: each corner a quarter arc of bulge tan(pi/8).
ProfileLoop RoundedRectangle() {
  const double b = std::tan(kPi / 8);
  return {{{1, 0}, 0.0}, {{9, 0}, b}, {{10, 1}, 0.0}, {{10, 5}, b},
          {{9, 6}, 0.0}, {{1, 6}, b}, {{0, 5}, 0.0}, {{0, 1}, b}};
}

struct RegionCase {
  const char* name;
  Profile (*make)();
  double area;
  double perimeter;
  AcGePoint2d centroid;
  AcGePoint2d low;
  AcGePoint2d high;
};

const RegionCase kRegions[] = {
    {"rounded rectangle",
     [] {
       Profile p;
       p.outer = RoundedRectangle();
       return p;
     },
     56.0 + kPi, 24.0 + 2 * kPi, {5, 3}, {0, 0}, {10, 6}},
    // The plate less a hole of radius 1 at (2.5, 1.5), off-centre.
    {"plate with a hole",
     [] {
       Profile p;
       p.outer = Loop({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
       p.holes.push_back(standin::modeler::circleLoop({2.5, 1.5}, 1.0));
       return p;
     },
     12.0 - kPi, 14.0 + 2 * kPi, {(12.0 * 2 - kPi * 2.5) / (12.0 - kPi), 1.5}, {0, 0}, {4, 3}},
    // Outer given clockwise and the hole counter-clockwise: both are turned.
    {"orientations corrected",
     [] {
       Profile p;
       p.outer = Loop({{0, 0}, {0, 3}, {4, 3}, {4, 0}});
       p.holes.push_back(Loop({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
       return p;
     },
     11.0, 18.0, {(12.0 * 2 - 1.5) / 11, 1.5}, {0, 0}, {4, 3}},
    // A major arc: the bulge 2.414 of 270 degrees makes three quarters of a
    // circle of radius 1 about (0, 0) from (1, 0) to (0, -1), closed by
    // the two radii through the centre.
    {"three-quarter disc",
     [] {
       Profile p;
       p.outer = {{{0, 0}, 0.0}, {{1, 0}, std::tan(3 * kPi / 8)}, {{0, -1}, 0.0}};
       return p;
     },
     3 * kPi / 4, 2.0 + 3 * kPi / 2, {-4.0 / (9 * kPi), 4.0 / (9 * kPi)}, {-1, -1}, {1, 1}},
    // Far from the origin the measures keep their digits.
    {"unit disc far away",
     [] {
       Profile p;
       p.outer = standin::modeler::circleLoop({1e6, -2e6}, 1.0);
       return p;
     },
     kPi, 2 * kPi, {1e6, -2e6}, {1e6 - 1, -2e6 - 1}, {1e6 + 1, -2e6 + 1}},
};

TEST(Region, MeasuresMatchClosedForms) {
  for (const RegionCase& row : kRegions) {
    SCOPED_TRACE(row.name);
    Region region;
    ASSERT_EQ(region.create(row.make()), Acad::eOk);
    double area = 0.0;
    double perimeter = 0.0;
    ASSERT_EQ(region.getArea(area), Acad::eOk);
    ASSERT_EQ(region.getPerimeter(perimeter), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-12 * row.area);
    EXPECT_NEAR(perimeter, row.perimeter, 1e-12 * row.perimeter);
    AcGePoint3d centroid;
    ASSERT_EQ(region.getCentroid(centroid), Acad::eOk);
    EXPECT_TRUE(Near(centroid, {row.centroid.x, row.centroid.y, 0}, 1e-9));
    AcGePoint3d lo;
    AcGePoint3d hi;
    ASSERT_EQ(region.getExtents(lo, hi), Acad::eOk);
    EXPECT_TRUE(Near(lo, {row.low.x, row.low.y, 0}, 1e-9));
    EXPECT_TRUE(Near(hi, {row.high.x, row.high.y, 0}, 1e-9));
  }
}

TEST(Region, AreaPropertiesOfARectangle) {
  // 4 x 2 from the origin: about the X axis the integral of y^2 is w h^3 / 3,
  // about the centroid the principal moments are w h^3 / 12 and h w^3 / 12.
  Region region;
  Profile p;
  p.outer = Loop({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
  ASSERT_EQ(region.create(p), Acad::eOk);
  AreaProperties props;
  ASSERT_EQ(region.getAreaProperties(props), Acad::eOk);
  EXPECT_NEAR(props.area, 8.0, 1e-14);
  EXPECT_NEAR(props.perimeter, 12.0, 1e-14);
  EXPECT_TRUE(Near(props.centroid, {2, 1}, 1e-14));
  EXPECT_NEAR(props.momInertia[0], 4.0 * 8 / 3, 1e-13);
  EXPECT_NEAR(props.momInertia[1], 2.0 * 64 / 3, 1e-13);
  EXPECT_NEAR(props.prodInertia, 16.0, 1e-13);  // (w^2 / 2) (h^2 / 2)
  EXPECT_NEAR(props.prinMoments[0], 4.0 * 8 / 12, 1e-13);
  EXPECT_NEAR(props.prinMoments[1], 2.0 * 64 / 12, 1e-13);
  // The smaller moment is about the long axis.
  EXPECT_NEAR(std::fabs(props.prinAxes[0].x), 1.0, 1e-14);
  EXPECT_NEAR(props.radiiGyration[0], std::sqrt(4.0 * 8 / 3 / 8), 1e-14);
  EXPECT_TRUE(Near(props.extentsLow, {0, 0}, 1e-14));
  EXPECT_TRUE(Near(props.extentsHigh, {4, 2}, 1e-14));

  // Measured in a frame turned by 90 degrees about (1, 1) in the same plane.
  const AcGePlane turned(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  ASSERT_EQ(region.getAreaProperties(turned, props), Acad::eOk);
  EXPECT_TRUE(Near(props.centroid, {0, -1}, 1e-14));
  EXPECT_NEAR(props.prinMoments[0], 4.0 * 8 / 12, 1e-13);
  EXPECT_NEAR(std::fabs(props.prinAxes[0].y), 1.0, 1e-14);
  EXPECT_TRUE(Near(props.extentsLow, {-1, -3}, 1e-14));
  EXPECT_TRUE(Near(props.extentsHigh, {1, 1}, 1e-14));

  const AcGePlane elsewhere(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1));
  EXPECT_EQ(region.getAreaProperties(elsewhere, props), Acad::eNonCoplanarGeometry);
}

TEST(Region, PlacementInATiltedPlaneKeepsTheMeasures) {
  Profile p;
  p.outer = RoundedRectangle();
  const AcGeVector3d normal(1, -2, 2);
  const AcGePlane plane(AcGePoint3d(3, 4, 5), normal);
  Region region;
  ASSERT_EQ(region.create(p, plane), Acad::eOk);
  double area = 0.0;
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 56.0 + kPi, 1e-12);
  AcGePoint3d centroid;
  ASSERT_EQ(region.getCentroid(centroid), Acad::eOk);
  EXPECT_TRUE(Near(centroid, AcGePoint3d(plane, AcGePoint2d(5, 3)), 1e-12));
  AcGePlane own;
  ASSERT_EQ(region.getPlane(own), Acad::eOk);
  EXPECT_TRUE(own.normal().isCodirectionalTo(normal));

  // Doubled: area times four, perimeter times two.
  ASSERT_EQ(region.transformBy(AcGeMatrix3d::scaling(2.0, {3, 4, 5})), Acad::eOk);
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * (56.0 + kPi), 1e-11);
  double perimeter = 0.0;
  ASSERT_EQ(region.getPerimeter(perimeter), Acad::eOk);
  EXPECT_NEAR(perimeter, 2 * (24.0 + 2 * kPi), 1e-12);
  AcGeMatrix3d shear;
  shear.entry[0][1] = 1.0;
  EXPECT_EQ(region.transformBy(shear), Acad::eInvalidInput);
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * (56.0 + kPi), 1e-11);
}

TEST(Region, FromHatchStyleEdgeCurves) {
  // A square with one side replaced by a half circle bulging out, given as
  // the edges a hatch loop holds, partly inside a composite curve.
  AcGeLineSeg2d bottom({0, 0}, {2, 0});
  AcGeCircArc2d side({2, 1}, 1.0, -kPi / 2, kPi / 2);
  AcGeLineSeg2d top({2, 2}, {0, 2});
  AcGeLineSeg2d left({0, 2}, {0, 0});
  AcGeVoidPointerArray firstTwo;
  firstTwo.append(&bottom);
  firstTwo.append(&side);
  const AcGeCompositeCurve2d joined(firstTwo);
  AcGeVoidPointerArray edges;
  edges.append(const_cast<AcGeCompositeCurve2d*>(&joined));
  edges.append(&top);
  edges.append(&left);
  Profile p;
  ASSERT_EQ(standin::modeler::loopFromCurves(edges, p.outer), Acad::eOk);
  Region region;
  ASSERT_EQ(region.create(p), Acad::eOk);
  double area = 0.0;
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4.0 + kPi / 2, 1e-13);

  // A whole circle on its own is a loop.
  const AcGeCircArc2d circle({5, 5}, 2.0);
  Profile disc;
  ASSERT_EQ(standin::modeler::loopFromCurves({&circle}, disc.outer), Acad::eOk);
  ASSERT_EQ(region.create(disc), Acad::eOk);
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * kPi, 1e-13);
}

TEST(Region, RefusesOpenOrForeignCurvesAndDegenerateProfiles) {
  AcGeLineSeg2d a({0, 0}, {1, 0});
  AcGeLineSeg2d b({1, 0}, {1, 1});
  AcGeLineSeg2d gap({1, 1.001}, {0, 0});
  ProfileLoop untouched = Loop({{7, 7}});
  EXPECT_EQ(standin::modeler::loopFromCurves({&a, &b}, untouched), Acad::eInvalidInput);
  EXPECT_EQ(standin::modeler::loopFromCurves({&a, &b, &gap}, untouched), Acad::eInvalidInput);
  EXPECT_EQ(standin::modeler::loopFromCurves({&a, nullptr}, untouched), Acad::eInvalidInput);
  EXPECT_EQ(standin::modeler::loopFromCurves(std::vector<const AcGeCurve2d*>{}, untouched), Acad::eInvalidInput);
  const AcGeCircArc2d noShape({0, 0}, {1, 0}, {2, 0});
  EXPECT_EQ(standin::modeler::loopFromCurves({&noShape}, untouched), Acad::eInvalidInput);
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_TRUE(Near(untouched[0].point, {7, 7}, 0.0));

  Region region;
  Profile line;
  line.outer = Loop({{0, 0}, {5, 0}});
  EXPECT_EQ(region.create(line), Acad::eDegenerateGeometry);
  Profile point;
  point.outer = Loop({{1, 1}, {1, 1}, {1, 1}});
  EXPECT_EQ(region.create(point), Acad::eDegenerateGeometry);
  EXPECT_TRUE(region.isNull());
  double area = 0.0;
  EXPECT_EQ(region.getArea(area), Acad::eNotApplicable);
}

}  // namespace
