// Space curves: arcs and ellipses in tilted planes, splines planar and not,
// and the measures the database's curves rest on.
#include "cad/ge/curve3d.h"

#include "cad/ge/circ_arc3d.h"
#include "cad/ge/ellip_arc3d.h"
#include "cad/ge/line_seg3d.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/nurb_curve3d.h"
#include "cad/ge/plane.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numbers>

namespace {

using ge_test::Near;
constexpr double kPi = std::numbers::pi;
constexpr double kW = 0.7071067811865476;  // sqrt(2) / 2

// Copies the brace lists into the arrays the spline constructor takes. An empty weight list picks
// the constructor without weights, so a row gives weights only for a rational curve. The knot
// count must be points + degree + 1: nine points of degree 2 need twelve knots.
AcGeNurbCurve3d Spline(int degree, std::initializer_list<double> knots, std::initializer_list<AcGePoint3d> points,
                       std::initializer_list<double> weights = {}) {
  AcGeDoubleArray k;
  for (double v : knots) k.append(v);
  AcGePoint3dArray p;
  for (const AcGePoint3d& v : points) p.append(v);
  if (weights.size() == 0) return AcGeNurbCurve3d(degree, AcGeKnotVector(k), p);
  AcGeDoubleArray w;
  for (double v : weights) w.append(v);
  return AcGeNurbCurve3d(degree, AcGeKnotVector(k), p, w);
}

struct MeasureCase {
  const char* name;
  // Returns a new object that the caller must delete. A pointer to the base class lets one table
  // hold lines, arcs, ellipses and splines.
  AcGeCurve3d* (*make)();
  double length;
  bool planar;
  bool linear;
  // A linear row is measured too, so it needs 0.0 here even though its planar flag is false.
  double area;  // about the normal isPlanar reports; ignored when not planar
};

const MeasureCase kMeasures[] = {
    {"line", []() -> AcGeCurve3d* { return new AcGeLineSeg3d({1, 2, 3}, {4, 6, 3}); }, 5.0, false, true, 0.0},
    {"circle in a tilted plane",
     []() -> AcGeCurve3d* { return new AcGeCircArc3d({1, 2, 3}, AcGeVector3d(1, 1, 1), 2.0); }, 4 * kPi, true,
     false, 4 * kPi},
    {"half circle", []() -> AcGeCurve3d* {
       // The chord is a diameter, so the area is half a unit disc. Seen from +Z this arc runs
       // clockwise, yet the expected area is positive, because the sign is taken about the curve's
       // plane normal and not about world Z.
       return new AcGeCircArc3d({0, 0, 5}, AcGeVector3d(0, 0, -1), AcGeVector3d(1, 0, 0), 1.0, 0.0, kPi);
     },
     kPi, true, false, kPi / 2},
    {"ellipse in a vertical plane", []() -> AcGeCurve3d* {
       // Equal radii make this ellipse a unit circle in the YZ plane, which gives exact values for
       // length and area.
       return new AcGeEllipArc3d({0, 0, 0}, AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1), 1.0, 1.0);
     },
     2 * kPi, true, false, kPi},
    {"rational circle spline, lifted and tilted", []() -> AcGeCurve3d* {
       // Four quadratic quarter arcs joined at the doubled knots 1, 2 and 3. The corner points of
       // the square carry the weight cos(45 degrees), which makes each piece an exact circular arc
       // and not merely a parabola close to one.
       AcGeNurbCurve3d* s = new AcGeNurbCurve3d(
           Spline(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
                  {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0},
                   {1, 0, 0}},
                  {1, kW, 1, kW, 1, kW, 1, kW, 1}));
       // The right-hand factor acts first: the circle is tilted about the X axis, then lifted by
       // 7. Both motions are rigid, so 2 pi and pi still hold.
       s->transformBy(AcGeMatrix3d::translation({0, 0, 7}) * AcGeMatrix3d::rotation(0.4, {1, 0, 0}));
       return s;
     },
     2 * kPi, true, false, kPi},
    {"straight spline",
     []() -> AcGeCurve3d* { return new AcGeNurbCurve3d(Spline(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})); },
     2 * std::numbers::sqrt3, false, true, 0.0},
    {"helix-like spline", []() -> AcGeCurve3d* {
       // Degree 1 gives a polyline through the points: three unit legs along X, Y and Z. The last
       // leg leaves the plane of the first two, so area has to fail.
       return new AcGeNurbCurve3d(Spline(1, {0, 0, 1, 2, 3, 3}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
     },
     3.0, false, false, 0.0},
};

TEST(AcGeCurve3d, LengthsPlanarityAndAreas) {
  for (const MeasureCase& row : kMeasures) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcGeCurve3d> curve(row.make());
    AcGeInterval range;
    curve->getInterval(range);
    EXPECT_NEAR(curve->length(range.lowerBound(), range.upperBound()), row.length, 1e-10);
    AcGePlane plane;
    EXPECT_EQ(curve->isPlanar(plane), row.planar);
    EXPECT_EQ(curve->isLinear(), row.linear);
    double area = -1.0;
    const bool measured = curve->area(range.lowerBound(), range.upperBound(), area);
    // A straight curve lies in many planes, so isPlanar is expected to say no, but its area is
    // still defined as zero.
    EXPECT_EQ(measured, row.planar || row.linear);
    if (measured) {
      EXPECT_NEAR(area, row.area, 1e-12);
    }
    if (row.planar) {
      // These are fractions of the interval, not parameters: on the spline over 0 to 4, 0.7 means
      // t = 2.8.
      for (double t : {0.1, 0.7, 0.9}) {
        EXPECT_TRUE(plane.isOn(curve->evalPoint(range.lowerBound() + t * range.length()), AcGeTol(1e-12, 1e-12)));
      }
    }
  }
}

TEST(AcGeCircArc3d, FullCircleStartsOnTheObjectXAxis) {
  // Parameter 0 of a circle lies on the X axis of its normal's OCS, as a
  // drawing's circle puts it.
  const AcGeVector3d normal(0, 0, -1);
  const AcGeCircArc3d circle({1, 1, 0}, normal, 2.0);
  // The object X axis for this normal is (-1,0,0), so the start is 1 - 2 = -1 in x. The object Y
  // axis stays (0,1,0), which puts the quarter point at y = 1 + 2 = 3.
  EXPECT_TRUE(Near(circle.startPoint(), {-1, 1, 0}, 1e-15));
  // Counter-clockwise about (0,0,-1) is clockwise seen from above.
  EXPECT_TRUE(Near(circle.evalPoint(kPi / 2), {1, 3, 0}, 1e-15));
}

TEST(AcGeCircArc3d, ParametersAndNearestPoints) {
  const AcGeCircArc3d arc({0, 0, 0}, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 3.0, 0.0, kPi);
  EXPECT_NEAR(arc.paramOf({0, 3, 0}), kPi / 2, 1e-15);
  // Above the plane, the nearest point is straight below on the circle.
  EXPECT_TRUE(Near(arc.closestPointTo({0, 1, 4}), {0, 3, 0}, 1e-15));
  // From (0,1,4) to (0,3,0) is 2 in the plane and 4 above it.
  EXPECT_NEAR(arc.distanceTo({0, 1, 4}), std::sqrt(4.0 + 16.0), 1e-15);
  // Below the X axis the arc's ends are nearest.
  EXPECT_TRUE(Near(arc.closestPointTo({2, -1, 0}), {3, 0, 0}, 1e-15));
  // Arc length divided by radius gives the angle: 1.5 pi / 3 = pi / 2.
  EXPECT_NEAR(arc.paramAtLength(0.0, 1.5 * kPi), kPi / 2, 1e-15);
  // The order of the points sets the direction. Passing through (0,3,0) on the way to (-3,0,0)
  // turns counter-clockwise about +Z, hence the normal and the sweep of pi checked below.
  const AcGeCircArc3d through({3, 0, 0}, {0, 3, 0}, {-3, 0, 0});
  EXPECT_TRUE(Near(through.center(), {0, 0, 0}, 1e-15));
  EXPECT_TRUE(Near(through.normal(), {0, 0, 1}, 1e-15));
  EXPECT_NEAR(through.endAng() - through.startAng(), kPi, 1e-15);
}

TEST(AcGeCircArc3d, BoundingBoxOfATiltedCircle) {
  // Extent along each axis is r sqrt(1 - n_k^2).
  const AcGeVector3d n = AcGeVector3d(1, 2, 2) / 3.0;
  const AcGeCircArc3d circle({10, 0, -5}, n, 3.0);
  AcGePoint3d lo;
  AcGePoint3d hi;
  circle.orthoBoundBlock().getMinMaxPoints(lo, hi);
  const AcGeVector3d half(3 * std::sqrt(1 - n.x * n.x), 3 * std::sqrt(1 - n.y * n.y), 3 * std::sqrt(1 - n.z * n.z));
  EXPECT_TRUE(Near(lo, AcGePoint3d(10, 0, -5) - half, 1e-14));
  EXPECT_TRUE(Near(hi, AcGePoint3d(10, 0, -5) + half, 1e-14));
}

TEST(AcGeEllipArc3d, RigidMotionKeepsLengthAndArea) {
  AcGeEllipArc3d arc({1, 2, 3}, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4.0, 1.0, 0.5, 2.5);
  const double length = arc.length(0.5, 2.5);
  double area = 0.0;
  ASSERT_TRUE(arc.area(0.5, 2.5, area));
  // The translation acts first, then the rotation about an axis through (3,3,3).
  const AcGeMatrix3d motion = AcGeMatrix3d::rotation(1.1, {1, -2, 0.5}, {3, 3, 3}) * AcGeMatrix3d::translation({-7, 0, 2});
  // Taken before transformBy, which changes the arc in place.
  const AcGePoint3d mid = arc.evalPoint(1.5);
  arc.transformBy(motion);
  // The angles are read back from the moved arc, so the check does not assume that 0.5 and 2.5
  // survive the transformation.
  EXPECT_NEAR(arc.length(arc.startAng(), arc.endAng()), length, 1e-10);
  double moved = 0.0;
  ASSERT_TRUE(arc.area(arc.startAng(), arc.endAng(), moved));
  EXPECT_NEAR(moved, area, 1e-12);
  EXPECT_TRUE(arc.isOn(motion * mid));
}

TEST(AcGeEllipArc3d, EveryPointOfAFlatEllipseIsItsOwnNearestPoint) {
  // On a flat ellipse the far side comes close to any point near the ends
  // of the major axis: the nearest point must still be the point itself.
  const AcGeEllipArc3d flat({10, -5, 0}, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 80.0, 16.0);
  for (int i = 0; i < 720; ++i) {
    const double t = 2.0 * kPi * i / 720;
    SCOPED_TRACE(t);
    const AcGePoint3d on = flat.evalPoint(t);
    EXPECT_LT(flat.closestPointTo(on).distanceTo(on), 1e-9);
    // And a point just outside the curve finds the curve beside it.
    const AcGePoint3d off = on + AcGeVector3d(std::cos(t) / 80.0, std::sin(t) / 16.0, 0).normal() * 0.01;
    EXPECT_NEAR(flat.closestPointTo(off).distanceTo(off), 0.01, 1e-7);
  }
}

TEST(AcGeNurbCurve3d, ClosestPointAndBoundsOfASpline) {
  // A planar cubic arch in the XZ plane, raised: its top is at t = 1/2.
  const AcGeNurbCurve3d arch = Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 5, 0}, {1, 5, 2}, {2, 5, 2}, {3, 5, 0}});
  // At t = 1/2 the height is (0 + 3*2 + 3*2 + 0) / 8 = 1.5 and x is 1.5, directly below the query
  // point.
  EXPECT_TRUE(Near(arch.closestPointTo({1.5, 5, 10}), {1.5, 5, 1.5}, 1e-12));
  AcGePoint3d lo;
  AcGePoint3d hi;
  arch.orthoBoundBlock().getMinMaxPoints(lo, hi);
  EXPECT_TRUE(Near(lo, {0, 5, 0}, 1e-12));
  // The top is 1.5, the height of the curve itself; a box around the control points would reach 2.
  EXPECT_TRUE(Near(hi, {3, 5, 1.5}, 1e-12));
  AcGePlane plane;
  ASSERT_TRUE(arch.isPlanar(plane));
  // The canonical orientation puts a vertical plane's normal on +Y.
  EXPECT_TRUE(Near(plane.normal(), {0, 1, 0}, 1e-15));
}

}  // namespace
