// Planarity of point sets: planar, linear or neither, on both sides of the
// tolerance, with a canonical plane.
#include "cad/ge/planarity.h"

#include "cad/ge/plane.h"

#include "ge_test_support.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using ge_test::Near;
using standin::ge::Planarity;

struct PlanarityCase {
  const char* name;
  std::initializer_list<AcGePoint3d> points;
  Planarity expected;
  AcGeVector3d normal;  // checked for planar and linear sets
  double height;        // the plane's signed distance from the origin
};

const PlanarityCase kCases[] = {
    {"no points", {}, Planarity::kLinear, {0, 0, 1}, 0},
    {"one point", {{1, 2, 3}}, Planarity::kLinear, {0, 0, 1}, 3},
    {"coincident points", {{1, 2, 3}, {1, 2, 3}}, Planarity::kLinear, {0, 0, 1}, 3},
    {"horizontal line", {{0, 0, 2}, {5, 0, 2}, {9, 0, 2}}, Planarity::kLinear, {0, 0, 1}, 2},
    // A sloping line: the plane's normal is the part of Z across it.
    {"sloping line", {{0, 0, 0}, {1, 0, 1}}, Planarity::kLinear, {-0.7071067811865475, 0, 0.7071067811865475}, 0},
    {"square at z = 2", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, Planarity::kPlanar, {0, 0, 1}, 2},
    {"square listed clockwise", {{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}}, Planarity::kPlanar, {0, 0, 1}, 2},
    {"vertical wall", {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}}, Planarity::kPlanar, {0, 1, 0}, 3},
    {"tilted plane x + y + z = 3", {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 1, 1}}, Planarity::kPlanar,
     {0.5773502691896258, 0.5773502691896258, 0.5773502691896258}, 1.7320508075688772},
    {"half the tolerance off the plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5e-10}}, Planarity::kPlanar,
     {0, 0, 1}, 0},
    {"a hundred times the tolerance off", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1e-8}}, Planarity::kNonPlanar,
     {}, 0},
    {"tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Planarity::kNonPlanar, {}, 0},
    // Far from the origin, rounding alone exceeds 1e-10; the set is planar.
    {"far from the origin", {{1e6 + 0.1, 2e6 + 0.3, 7}, {1e6 + 0.7, 2e6 + 0.1, 7}, {1e6 + 0.9, 2e6 + 0.9, 7},
                             {1e6 + 0.3, 2e6 + 0.7, 7}}, Planarity::kPlanar, {0, 0, 1}, 7},
};

TEST(Planarity, ClassifiesPointSets) {
  for (const PlanarityCase& row : kCases) {
    SCOPED_TRACE(row.name);
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : row.points) points.append(p);
    AcGePlane plane({9, 9, 9}, AcGeVector3d(1, 0, 0));
    EXPECT_EQ(standin::ge::classifyPoints(points, plane), row.expected);
    if (row.expected == Planarity::kNonPlanar) {
      EXPECT_TRUE(Near(plane.normal(), {1, 0, 0}, 0.0));  // untouched
      continue;
    }
    // A point within the tolerance may tilt the plane by as much.
    EXPECT_TRUE(Near(plane.normal(), row.normal, 1e-10));
    EXPECT_NEAR(plane.signedDistanceTo(AcGePoint3d::kOrigin), -row.height, 1e-12);
    for (const AcGePoint3d& p : row.points) EXPECT_TRUE(plane.isOn(p, AcGeTol(1e-9, 1e-9)));
  }
}

}  // namespace
