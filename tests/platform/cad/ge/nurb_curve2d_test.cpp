// Plane NURBS curves: de Boor evaluation against Bezier closed forms,
// loop areas against known shapes, refused definitions.
#include "cad/ge/nurb_curve2d.h"

#include "cad/ge/matrix2d.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace {

using ge_test::Near;
// Checks plane NURBS curves against results that can be worked out by hand. Small builders turn
// brace lists into the arrays the curve constructor takes, and one exact circle of radius 2 serves
// several tests. Loop shapes and refused definitions sit in tables, whose rows a test turns into
// curves one by one. Areas are signed, positive for a counter-clockwise loop. The tests share no
// mutable state, but one of them picks its curve by position in the loop table.
constexpr double kPi = std::numbers::pi;
constexpr double kW = 0.7071067811865476;  // sqrt(2) / 2

AcGePoint2dArray Points(std::initializer_list<AcGePoint2d> list) {
  AcGePoint2dArray points;
  for (const AcGePoint2d& p : list) points.append(p);
  return points;
}

AcGeKnotVector Knots(std::initializer_list<double> list) {
  AcGeDoubleArray knots;
  for (double k : list) knots.append(k);
  return AcGeKnotVector(knots);
}

AcGeDoubleArray Weights(std::initializer_list<double> list) {
  AcGeDoubleArray weights;
  for (double w : list) weights.append(w);
  return weights;
}

// The circle of radius 2 about (1, 1) as nine rational quadratic pieces
// over a square's corners and edge midpoints.
AcGeNurbCurve2d RationalCircle() {
  const double r = 2.0;
  AcGePoint2dArray points;
  // Unit offsets from the centre, counter-clockwise from the right-hand side; {1, 0} becomes (3,
  // 1). The last entry repeats the first so that the curve closes.
  const double corners[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (const auto& c : corners) points.append(AcGePoint2d(1 + r * c[0], 1 + r * c[1]));
  // Nine points of degree 2 need 9 + 2 + 1 = 12 knots. The double inner knots make each unit of
  // the parameter one quarter circle, with the quarter points reached at 0, 1, 2, 3 and 4. The
  // corner weight is the cosine of half the quarter's 90 degrees, which makes the arcs exact.
  return AcGeNurbCurve2d(2, Knots({0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}), points,
                         Weights({1, kW, 1, kW, 1, kW, 1, kW, 1}));
}

double WholeArea(const AcGeCurve2d& curve) {
  AcGeInterval range;
  curve.getInterval(range);
  // Starting from NaN makes the caller's comparison fail too if area() refuses and writes nothing.
  double area = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(curve.area(range.lowerBound(), range.upperBound(), area));
  return area;
}

TEST(AcGeNurbCurve2d, BezierEvaluationMatchesBernsteinForms) {
  const AcGePoint2d p0(0, 0), p1(1, 3), p2(4, 3), p3(5, -1);
  const AcGeNurbCurve2d bezier(3, Knots({0, 0, 0, 0, 1, 1, 1, 1}), Points({p0, p1, p2, p3}));
  AcGeVector2dArray d;
  // The point is the return value and the array holds derivatives only, so d[0] is the first and
  // d[1] the second.
  EXPECT_TRUE(Near(bezier.evalPoint(0.0, 2, d), p0, 1e-15));
  EXPECT_TRUE(Near(d[0], (p1 - p0) * 3.0, 1e-14));
  // The second derivative at the start is 6 (p0 - 2 p1 + p2), written as two differences: (-1, -3)
  // + (3, 0) = (2, -3), times 6 is (12, -18).
  EXPECT_TRUE(Near(d[1], ((p0 - p1) + (p2 - p1)) * 6.0, 1e-14));
  // Bernstein weights 1, 3, 3, 1 over 8 at the middle, which gives (2.5, 2.125).
  const AcGeVector2d mid = (p0.asVector() + p1.asVector() * 3 + p2.asVector() * 3 + p3.asVector()) / 8.0;
  EXPECT_TRUE(Near(bezier.evalPoint(0.5), AcGePoint2d::kOrigin + mid, 1e-15));
  // The upper end of the range still has to evaluate in the last span, where the curve meets its
  // last control point.
  EXPECT_TRUE(Near(bezier.evalPoint(1.0, 1, d), p3, 1e-15));
  EXPECT_TRUE(Near(d[0], (p3 - p2) * 3.0, 1e-14));
  EXPECT_FALSE(bezier.isRational());
}

TEST(AcGeNurbCurve2d, RationalCircleLiesOnTheCircleWithTangentDerivatives) {
  const AcGeNurbCurve2d circle = RationalCircle();
  ASSERT_EQ(circle.numControlPoints(), 9);
  // The samples run from 0 to 3.7 and miss the inner knots by far more than h, so no difference
  // below straddles two pieces. At t = 0 the lower sample lies at -h, so the first piece must
  // continue past its end there; a clamped parameter would halve the difference.
  for (double t = 0.0; t <= 4.0; t += 0.37) {
    SCOPED_TRACE(t);
    AcGeVector2dArray d;
    const AcGePoint2d p = circle.evalPoint(t, 2, d);
    EXPECT_NEAR(p.distanceTo({1, 1}), 2.0, 1e-14);
    EXPECT_NEAR(d[0].dotProduct(p - AcGePoint2d(1, 1)), 0.0, 1e-13);
    // The quotient rule against a central difference.
    const double h = 1e-6;
    const AcGeVector2d numeric = (circle.evalPoint(t + h) - circle.evalPoint(t - h)) / (2 * h);
    EXPECT_TRUE(Near(d[0], numeric, 1e-7));
    AcGeVector2dArray dPlus;
    AcGeVector2dArray dMinus;
    circle.evalPoint(t + h, 1, dPlus);
    circle.evalPoint(t - h, 1, dMinus);
    EXPECT_TRUE(Near(d[1], (dPlus[0] - dMinus[0]) / (2 * h), 1e-5));
  }
}

// A loop and its signed area. The curve is made by a plain function, so the table can be constexpr
// and each call gives a fresh curve that a test may change.
struct LoopCase {
  const char* name;
  AcGeNurbCurve2d (*make)();
  double area;
};

constexpr LoopCase kLoops[] = {
    // Degree 1 is the polygon itself: an L of 4 x 1 plus 1 x 2.
    {"L-shaped polygon",
     [] {
       return AcGeNurbCurve2d(1, Knots({0, 0, 1, 2, 3, 4, 5, 5}),
                              Points({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}));
     },
     // The last point does not return to the first; the chord closes it.
     6.0},
    {"rational circle", [] { return RationalCircle(); }, 4 * kPi},
    // Uniform periodic quadratic over a square's corners: the diamond of the
    // edge midpoints (area 2) and four parabolic segments of 1/3 each.
    {"periodic quadratic square",
     [] {
       // Four points and five knots describe one period of length 4; the constructor adds the
       // wrapped points and knots itself. The area is 2 + 4/3.
       return AcGeNurbCurve2d(2, Knots({0, 1, 2, 3, 4}), Points({{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}),
                              Adesk::kTrue);
     },
     10.0 / 3.0},
    // x runs linearly from 0 to 3 and y is the Bernstein arch 0, 2, 2, 0: the
    // arch encloses 3 with its chord, clockwise.
    {"cubic arch over its chord",
     [] { return AcGeNurbCurve2d(3, Knots({0, 0, 0, 0, 1, 1, 1, 1}), Points({{0, 0}, {1, 2}, {2, 2}, {3, 0}})); },
     -3.0},
    // The same arch with a knot inserted at 1/2 (Boehm): two spans, one curve.
    {"cubic arch with an inserted knot",
     [] {
       // Each inner point is the midpoint of a side of the old control polygon, such as (0.5, 1)
       // between (0, 0) and (1, 2). The area must therefore stay the same.
       return AcGeNurbCurve2d(3, Knots({0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
                              Points({{0, 0}, {0.5, 1}, {1.5, 2}, {2.5, 1}, {3, 0}}));
     },
     -3.0},
};

TEST(AcGeNurbCurve2d, LoopAreasMatchKnownShapes) {
  for (const LoopCase& row : kLoops) {
    SCOPED_TRACE(row.name);
    AcGeNurbCurve2d curve = row.make();
    // A refused definition yields a curve without control points, so a mistyped row stops here and
    // not in the area check.
    ASSERT_GT(curve.numControlPoints(), 0);
    EXPECT_NEAR(WholeArea(curve), row.area, 1e-12);
    // Running the same loop backwards must flip the sign and keep the size.
    curve.reverseParam();
    EXPECT_NEAR(WholeArea(curve), -row.area, 1e-12);
  }
}

TEST(AcGeNurbCurve2d, PeriodicDefinitionIsUnwrappedAndClosed) {
  // Index 2 is the periodic quadratic square; a row inserted before it would change the curve
  // tested here.
  const AcGeNurbCurve2d square = kLoops[2].make();
  // The four points gain two wrapped ones for degree 2, and six points need 6 + 2 + 1 = 9 knots.
  EXPECT_EQ(square.numControlPoints(), 6);
  EXPECT_EQ(square.numKnots(), 9);
  EXPECT_TRUE(square.isClosed());
  double period = 0.0;
  EXPECT_TRUE(square.isPeriodic(period));
  EXPECT_DOUBLE_EQ(period, 4.0);
  // A uniform quadratic passes through the edge midpoints at the knots.
  EXPECT_TRUE(Near(square.evalPoint(0.0), {0, 1}, 1e-15));
  EXPECT_TRUE(Near(square.evalPoint(1.0), {-1, 0}, 1e-15));
}

TEST(AcGeNurbCurve2d, LengthAndParametersOfTheCircle) {
  const AcGeNurbCurve2d circle = RationalCircle();
  EXPECT_NEAR(circle.length(0.0, 4.0), 4 * kPi, 1e-10);
  // One parameter unit is a quarter of the circumference 4 pi. Speed varies inside a quarter, so
  // simple arc lengths are expected only between knots.
  EXPECT_NEAR(circle.length(1.0, 2.0), kPi, 1e-10);
  const double quarter = circle.paramAtLength(0.0, kPi);
  EXPECT_NEAR(quarter, 1.0, 1e-9);
  const AcGePoint2d onCurve = circle.evalPoint(2.7);
  EXPECT_NEAR(circle.paramOf(onCurve), 2.7, 1e-9);
  // (1, 5) is straight above the centre, so the nearest point is the top of the circle, which is
  // also the joint at parameter 1.
  EXPECT_TRUE(Near(circle.closestPointTo({1, 5}), {1, 3}, 1e-9));
  AcGePoint2d lo;
  AcGePoint2d hi;
  circle.orthoBoundBlock().getMinMaxPoints(lo, hi);
  EXPECT_TRUE(Near(lo, {-1, -1}, 1e-12));
  EXPECT_TRUE(Near(hi, {3, 3}, 1e-12));
}

TEST(AcGeNurbCurve2d, TransformMovesTheCurve) {
  AcGeNurbCurve2d circle = RationalCircle();
  // Both steps are about the circle's own centre, so the centre stays and the radius halves to 1.
  circle.transformBy(AcGeMatrix2d::rotation(0.3, {1, 1}) * AcGeMatrix2d::scaling(0.5, {1, 1}));
  EXPECT_NEAR(WholeArea(circle), kPi, 1e-12);
  EXPECT_NEAR(circle.evalPoint(1.3).distanceTo({1, 1}), 1.0, 1e-14);
}

// The lists refer to arrays they do not own. Those arrays last as long as the namespace-scope
// table, so rows should be read in place.
struct RefusedCase {
  const char* name;
  int degree;
  std::initializer_list<double> knots;
  std::initializer_list<AcGePoint2d> points;
  std::initializer_list<double> weights;  // empty: a polynomial spline
};

// Each row breaks one rule and keeps the knot count right where that is not the rule tested. The
// last row has 2 + 3 + 1 = 6 knots, but degree 3 needs at least four points.
const RefusedCase kRefused[] = {
    {"degree zero", 0, {0, 1, 2}, {{0, 0}, {1, 0}}, {}},
    {"one knot too few", 2, {0, 0, 0, 1, 1}, {{0, 0}, {1, 0}, {1, 1}}, {}},
    {"decreasing knots", 1, {0, 0, 2, 1, 3, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}},
    {"no parameter span", 1, {1, 1, 1, 1}, {{0, 0}, {1, 0}}, {}},
    {"zero weight", 1, {0, 0, 1, 1}, {{0, 0}, {1, 0}}, {1, 0}},
    {"weight count differs", 1, {0, 0, 1, 1}, {{0, 0}, {1, 0}}, {1, 1, 1}},
    {"not a number", 1, {0, 0, 1, 1}, {{0, std::numeric_limits<double>::quiet_NaN()}, {1, 0}}, {}},
    {"fewer points than the degree needs", 3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 0}}, {}},
};

TEST(AcGeNurbCurve2d, RefusedDefinitionsLeaveAnEmptyCurve) {
  for (const RefusedCase& row : kRefused) {
    SCOPED_TRACE(row.name);
    const AcGeNurbCurve2d curve =
        row.weights.size() == 0
            ? AcGeNurbCurve2d(row.degree, Knots(row.knots), Points(row.points))
            : AcGeNurbCurve2d(row.degree, Knots(row.knots), Points(row.points), Weights(row.weights));
    EXPECT_EQ(curve.numControlPoints(), 0);
    EXPECT_TRUE(std::isnan(curve.evalPoint(0.5).x));
    // Any value the call would not produce serves here; it must survive the refusal unchanged.
    double area = 7.0;
    EXPECT_FALSE(curve.area(0.0, 0.0, area));
    EXPECT_EQ(area, 7.0);
  }
}

}  // namespace
