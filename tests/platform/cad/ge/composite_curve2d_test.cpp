// Composite plane curves as a hatch builds them from its edges: loop areas,
// lengths and parameters over the joined pieces.
#include "cad/ge/composite_curve2d.h"

#include "cad/ge/circ_arc2d.h"
#include "cad/ge/ellip_arc2d.h"
#include "cad/ge/line_seg2d.h"
#include "cad/ge/matrix2d.h"

#include "ge_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using ge_test::Near;
constexpr double kPi = std::numbers::pi;

// Edges owned by the test, handed over as the hatch hands them: an array
// of untyped curve pointers.
class EdgeList {
 public:
  // Takes ownership of the curve and returns the list, so that edges can be chained in the order
  // the loop runs.
  EdgeList& add(AcGeCurve2d* curve) {
    m_curves.emplace_back(curve);
    return *this;
  }
  // The array only borrows the curves, so it must not be used after the list is gone. The pointers
  // become untyped from AcGeCurve2d*, and whoever reads them has to cast back to that same type.
  AcGeVoidPointerArray pointers() const {
    AcGeVoidPointerArray result;
    for (const auto& c : m_curves) result.append(c.get());
    return result;
  }

 private:
  // Unique pointers make the list movable but not copyable, so two lists can't delete the same
  // curve.
  std::vector<std::unique_ptr<AcGeCurve2d>> m_curves;
};

// The area over the full parameter range, signed: positive for a counter-clockwise loop, negative
// for a clockwise one.
double LoopArea(const AcGeCompositeCurve2d& loop) {
  AcGeInterval range(1e-12);
  loop.getInterval(range);
  double area = 0.0;
  // An EXPECT and not an ASSERT, since GoogleTest's ASSERT macros return without a value and can't
  // be used in a function returning double.
  EXPECT_TRUE(loop.area(range.lowerBound(), range.upperBound(), area));
  return area;
}

// Unlike the area, the length doesn't depend on the direction of the loop.
double LoopLength(const AcGeCompositeCurve2d& loop) {
  AcGeInterval range;
  loop.getInterval(range);
  return loop.length(range.lowerBound(), range.upperBound());
}

// A 10 x 6 rectangle with corners of radius 1, counter-clockwise from the
// bottom edge.
EdgeList RoundedRectangle() {
  // Each edge begins where the one before ends. The first corner arc, for example, goes from -pi/2
  // at (9,0) to 0 at (10,1), which joins the bottom edge to the right one.
  EdgeList edges;
  edges.add(new AcGeLineSeg2d({1, 0}, {9, 0}))
      .add(new AcGeCircArc2d({9, 1}, 1.0, -kPi / 2, 0.0))
      .add(new AcGeLineSeg2d({10, 1}, {10, 5}))
      .add(new AcGeCircArc2d({9, 5}, 1.0, 0.0, kPi / 2))
      .add(new AcGeLineSeg2d({9, 6}, {1, 6}))
      .add(new AcGeCircArc2d({1, 5}, 1.0, kPi / 2, kPi))
      .add(new AcGeLineSeg2d({0, 5}, {0, 1}))
      .add(new AcGeCircArc2d({1, 1}, 1.0, kPi, 3 * kPi / 2));
  return edges;
}

// Each corner of the 10 x 6 rectangle loses 1 - pi/4, together 4 - pi. The straight parts add up
// to 8 + 4 + 8 + 4 = 24, and the four quarter arcs make one circle of length 2 pi.
TEST(AcGeCompositeCurve2d, RoundedRectangle) {
  const EdgeList edges = RoundedRectangle();
  AcGeCompositeCurve2d loop(edges.pointers());
  EXPECT_EQ(loop.numCurves(), 8);
  EXPECT_TRUE(loop.isClosed());
  EXPECT_NEAR(LoopArea(loop), 60.0 - (4.0 - kPi), 1e-12);
  EXPECT_NEAR(LoopLength(loop), 24.0 + 2 * kPi, 1e-12);
  // The same loop run backwards is clockwise.
  loop.reverseParam();
  EXPECT_NEAR(LoopArea(loop), -(60.0 - (4.0 - kPi)), 1e-12);
  EXPECT_NEAR(LoopLength(loop), 24.0 + 2 * kPi, 1e-12);
}

TEST(AcGeCompositeCurve2d, CopiesItsPiecesSoTheCallerMayDeleteThem) {
  auto edges = std::make_unique<EdgeList>(RoundedRectangle());
  AcGeCompositeCurve2d loop(edges->pointers());
  // Deletes the curves before the loop is first evaluated, so a loop that had merely kept the
  // pointers would read freed memory.
  edges.reset();
  EXPECT_NEAR(LoopArea(loop), 56.0 + kPi, 1e-12);
  // Taken before the scaling, so that a copy sharing its pieces with the loop would show the
  // larger area too.
  const AcGeCompositeCurve2d copy = loop;
  loop.transformBy(AcGeMatrix2d::scaling(2.0));
  EXPECT_NEAR(LoopArea(copy), 56.0 + kPi, 1e-12);
  // Doubling the lengths multiplies the area by four. At about 237 the rounding error grows with
  // it, hence the wider tolerance.
  EXPECT_NEAR(LoopArea(loop), 4 * (56.0 + kPi), 1e-11);
}

struct CircleSplitCase {
  const char* name;
  int pieces;
  bool clockwise;
  bool asBulges;  // built from end points and bulges, as a polyline gives them
};

constexpr CircleSplitCase kCircleSplits[] = {
    {"three arcs", 3, false, false},
    {"four arcs", 4, false, false},
    {"seven arcs clockwise", 7, true, false},
    {"two bulged halves", 2, false, true},
    {"five bulged arcs clockwise", 5, true, true},
};

// However the circle is cut, area and length must be those of the full circle, with the area
// negative when it runs clockwise.
TEST(AcGeCompositeCurve2d, CircleSplitInArcs) {
  const AcGePoint2d center(5, -3);
  const double r = 2.0;
  for (const CircleSplitCase& row : kCircleSplits) {
    SCOPED_TRACE(row.name);
    EdgeList edges;
    const double step = 2 * kPi / row.pieces;
    for (int i = 0; i < row.pieces; ++i) {
      if (row.asBulges) {
        // For a clockwise circle the angles themselves go negative, so the end points already
        // follow the direction and the bulge needs the matching sign.
        const double a0 = (row.clockwise ? -1 : 1) * step * i;
        const double a1 = (row.clockwise ? -1 : 1) * step * (i + 1);
        const AcGePoint2d p0 = center + AcGeVector2d(std::cos(a0), std::sin(a0)) * r;
        const AcGePoint2d p1 = center + AcGeVector2d(std::cos(a1), std::sin(a1)) * r;
        // A bulge is the tangent of a quarter of the arc's angle. Two halves have a step of pi and
        // so a bulge of 1; five arcs have 72 degrees each and tan(18 degrees), about 0.325.
        edges.add(new AcGeCircArc2d(p0, p1, (row.clockwise ? -1 : 1) * std::tan(step / 4)));
      } else {
        // Here the angles increase in both directions of travel, and the last argument makes the
        // arc run clockwise from the x axis.
        edges.add(new AcGeCircArc2d(center, r, step * i, step * (i + 1), AcGeVector2d::kXAxis, row.clockwise));
      }
    }
    const AcGeCompositeCurve2d loop(edges.pointers());
    // The end points come from sines and cosines and meet only up to rounding, so closure is
    // tested with a small tolerance.
    EXPECT_TRUE(loop.isClosed(AcGeTol(1e-12, 1e-12)));
    EXPECT_NEAR(LoopArea(loop), (row.clockwise ? -1 : 1) * kPi * r * r, 1e-12);
    EXPECT_NEAR(LoopLength(loop), 2 * kPi * r, 1e-12);
  }
}

TEST(AcGeCompositeCurve2d, EllipticalArcLoops) {
  const double a = 4.0;
  const double b = 1.5;
  const AcGePoint2d c(-2, 7);
  {
    SCOPED_TRACE("half ellipse closed by its major axis");
    EdgeList edges;
    // The arc ends at the left end of the major axis, and the line leads back to the right end
    // where it started.
    edges.add(new AcGeEllipArc2d(c, {1, 0}, {0, 1}, a, b, 0.0, kPi))
        .add(new AcGeLineSeg2d(c + AcGeVector2d(-a, 0), c + AcGeVector2d(a, 0)));
    EXPECT_NEAR(LoopArea(AcGeCompositeCurve2d(edges.pointers())), kPi * a * b / 2, 1e-12);
  }
  {
    SCOPED_TRACE("quarter ellipse closed through the centre");
    EdgeList edges;
    edges.add(new AcGeLineSeg2d(c, c + AcGeVector2d(a, 0)))
        .add(new AcGeEllipArc2d(c, {1, 0}, {0, 1}, a, b, 0.0, kPi / 2))
        .add(new AcGeLineSeg2d(c + AcGeVector2d(0, b), c));
    EXPECT_NEAR(LoopArea(AcGeCompositeCurve2d(edges.pointers())), kPi * a * b / 4, 1e-12);
  }
  {
    SCOPED_TRACE("two clockwise halves");
    EdgeList edges;
    // With the major axis along y and the minor along x, growing parameters run from the top to
    // the right, which is clockwise, so the area is negative.
    edges.add(new AcGeEllipArc2d(c, {0, 1}, {1, 0}, a, b, 0.0, kPi))
        .add(new AcGeEllipArc2d(c, {0, 1}, {1, 0}, a, b, kPi, 2 * kPi));
    EXPECT_NEAR(LoopArea(AcGeCompositeCurve2d(edges.pointers())), -kPi * a * b, 1e-12);
  }
}

TEST(AcGeCompositeCurve2d, AreaBetweenInnerParametersClosesWithAChord) {
  // A unit square from (0,0); parameters 1 to 3 cover the right and top
  // edges, which with the chord back make half the square.
  EdgeList edges;
  // Each side has a parameter length of 1, so whole numbers fall on the corners and 4 is the end.
  edges.add(new AcGeLineSeg2d({0, 0}, {1, 0}))
      .add(new AcGeLineSeg2d({1, 0}, {1, 1}))
      .add(new AcGeLineSeg2d({1, 1}, {0, 1}))
      .add(new AcGeLineSeg2d({0, 1}, {0, 0}));
  const AcGeCompositeCurve2d square(edges.pointers());
  double area = 0.0;
  ASSERT_TRUE(square.area(0.0, 4.0, area));
  EXPECT_NEAR(area, 1.0, 1e-15);
  ASSERT_TRUE(square.area(1.0, 3.0, area));
  EXPECT_NEAR(area, 0.5, 1e-15);
  // Goes from (0.5, 0) round the right side to (0.5, 1); the chord back cuts the square in half.
  ASSERT_TRUE(square.area(0.5, 2.5, area));
  EXPECT_NEAR(area, 0.5, 1e-15);
  // A range that passes the end is refused and not clipped, and so is a curve without pieces.
  EXPECT_FALSE(square.area(0.0, 4.5, area));
  EXPECT_FALSE(AcGeCompositeCurve2d().area(0.0, 0.0, area));
}

TEST(AcGeCompositeCurve2d, GapsAreBridgedByStraightLines) {
  // Three sides of a unit square; the missing fourth is bridged.
  EdgeList edges;
  // There is a second gap, from (1, 1) to (0.9, 1). It lies on the top edge, so bridging it with a
  // straight line leaves the area at 1.
  edges.add(new AcGeLineSeg2d({0, 0}, {1, 0}))
      .add(new AcGeLineSeg2d({1, 0.0}, {1, 1}))
      .add(new AcGeLineSeg2d({0.9, 1}, {0, 1}));
  EXPECT_NEAR(LoopArea(AcGeCompositeCurve2d(edges.pointers())), 1.0, 1e-15);
}

TEST(AcGeCompositeCurve2d, ParametersRunOverThePiecesInTurn) {
  const EdgeList edges = RoundedRectangle();
  const AcGeCompositeCurve2d loop(edges.pointers());
  AcGeInterval range;
  loop.getInterval(range);
  // Four lines of parameter length 1 and four quarter arcs of pi/2.
  EXPECT_NEAR(range.upperBound(), 4.0 + 2 * kPi, 1e-14);
  int segment = -1;
  // Parameter 1.0 is the joint between the first two pieces. It counts as the start of the later
  // one, whose own range begins at -pi/2.
  EXPECT_NEAR(loop.globalToLocalParam(1.0, segment), -kPi / 2, 1e-15);
  EXPECT_EQ(segment, 1);
  EXPECT_TRUE(Near(loop.evalPoint(0.5), {5, 0}, 1e-15));
  // An eighth of a circle into the first corner arc, at -45 degrees from its centre (9, 1).
  EXPECT_TRUE(Near(loop.evalPoint(1.0 + kPi / 4), {9 + std::sqrt(0.5), 1 - std::sqrt(0.5)}, 1e-14));
  EXPECT_TRUE(Near(loop.evalPoint(range.upperBound()), {1, 0}, 1e-14));

  const double total = LoopLength(loop);
  const double t = loop.paramAtLength(0.0, 0.5 * total);
  EXPECT_NEAR(loop.length(0.0, t), 0.5 * total, 1e-12);
  // Half way round from the middle of the bottom edge is the middle of the top.
  EXPECT_TRUE(Near(loop.evalPoint(loop.paramAtLength(0.5, 0.5 * total)), {5, 6}, 1e-12));
  // Walks backwards: parameter 0.5 is (5, 0), and 4 units back along the 8-unit bottom edge is its
  // start.
  EXPECT_TRUE(Near(loop.evalPoint(loop.paramAtLength(0.5, 4.0, Adesk::kFalse)), {1, 0}, 1e-12));

  EXPECT_TRUE(Near(loop.closestPointTo({11, 3}), {10, 3}, 1e-14));
  EXPECT_TRUE(Near(loop.evalPoint(loop.paramOf({5, 6})), {5, 6}, 1e-14));
  AcGePoint2d lo;
  AcGePoint2d hi;
  // The rounded corners don't reach the corners of the box, but the straight edges touch all four
  // of its sides.
  loop.orthoBoundBlock().getMinMaxPoints(lo, hi);
  EXPECT_TRUE(Near(lo, {0, 0}, 1e-15));
  EXPECT_TRUE(Near(hi, {10, 6}, 1e-15));
}

}  // namespace
