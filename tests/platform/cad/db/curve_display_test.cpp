// Curves as the display draws them: points from the start to the end whose
// chords stay within the tolerance of the curve, and not many more than
// that needs.
#include "cad/db/entities/curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "cad/db/entities/arc.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/spline.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/vector3d.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The curve as 20000 points by its parameter: the measure the display
// points are held against, taken independently of them.
std::vector<AcGePoint3d> dense(const AcDbCurve& curve) {
  double start = 0.0, end = 0.0;
  EXPECT_EQ(curve.getStartParam(start), Acad::eOk);
  EXPECT_EQ(curve.getEndParam(end), Acad::eOk);
  std::vector<AcGePoint3d> points;
  constexpr int kSteps = 20000;
  for (int i = 0; i <= kSteps; ++i) {
    AcGePoint3d p;
    EXPECT_EQ(curve.getPointAtParam(start + (end - start) * i / kSteps, p), Acad::eOk);
    points.push_back(p);
  }
  return points;
}

double distance_to(const std::vector<AcGePoint3d>& path, const AcGePoint3d& q) {
  double best = 1e300;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const AcGeVector3d d = path[i] - path[i - 1];
    const double length2 = d.dotProduct(d);
    double t = length2 > 0.0 ? (q - path[i - 1]).dotProduct(d) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, q.distanceTo(path[i - 1] + d * t));
  }
  return best;
}

TEST(DbCurve, DisplayPointsFollowTheCurveWithinTheTolerance) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<AcDbCurve>()> make;
    double tolerance;
    std::size_t most;  // points; the chords of a circle of radius r need pi / acos(1 - t / r)
  };
  const Row rows[] = {
      {"a large circle: fine chords",
       [] { return std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 100.0); }, 0.25, 200},
      {"the same circle, coarse", [] { return std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 100.0); },
       10.0, 40},
      // A circle within the tolerance still gets its four spans.
      {"a circle smaller than the tolerance",
       [] { return std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.1); }, 1.0, 5},
      {"an arc of three quarters", [] { return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 50.0, 0.0, 1.5 * kPi); },
       0.25, 150},
      {"a flat ellipse",
       [] {
         return std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(80, 0, 0), 0.2);
       },
       0.25, 200},
      {"a cubic spline with an S-bend",
       [] {
         AcGePoint3dArray points;
         for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(30, 60, 0), AcGePoint3d(60, -60, 0),
                                      AcGePoint3d(90, 0, 0)})
           points.append(p);
         AcGeDoubleArray knots;
         for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
         return std::make_unique<AcDbSpline>(3, false, false, false, points, knots, AcGeDoubleArray());
       },
       0.25, 200},
      {"a polyline with a line and a bulge",
       [] {
         auto polyline = std::make_unique<AcDbPolyline>();
         polyline->addVertexAt(0, AcGePoint2d(0, 0));
         polyline->addVertexAt(1, AcGePoint2d(40, 0), 1.0);
         polyline->addVertexAt(2, AcGePoint2d(40, 40));
         return polyline;
       },
       0.25, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<AcDbCurve> curve = row.make();
    const std::vector<AcGePoint3d> points = curve->standinDisplayPoints(row.tolerance);
    ASSERT_GE(points.size(), 2u);
    EXPECT_LE(points.size(), row.most);
    AcGePoint3d start, end;
    ASSERT_EQ(curve->getStartPoint(start), Acad::eOk);
    ASSERT_EQ(curve->getEndPoint(end), Acad::eOk);
    EXPECT_LT(points.front().distanceTo(start), 1e-9);
    EXPECT_LT(points.back().distanceTo(end), 1e-9);
    const std::vector<AcGePoint3d> truth = dense(*curve);
    double worst = 0.0, off = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      off = std::max(off, distance_to(truth, points[i]));
      if (i == 0) continue;
      // The chord's middle and its quarters against the curve.
      for (const double t : {0.25, 0.5, 0.75}) {
        const AcGePoint3d on(points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                             points[i - 1].y + (points[i].y - points[i - 1].y) * t,
                             points[i - 1].z + (points[i].z - points[i - 1].z) * t);
        worst = std::max(worst, distance_to(truth, on));
      }
    }
    EXPECT_LT(off, 1e-3) << "every point lies on the curve";
    EXPECT_LE(worst, row.tolerance * 1.01);
  }
}

}  // namespace
