// Profile checks: loops that cross, touch, double back or nest wrongly are
// refused; valid shapes with tangent and two-edge loops pass.
#include "cad/modeler/profile.h"

#include "cad/modeler/region.h"

#include "modeler_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using modeler_test::Loop;
using standin::modeler::Profile;
using standin::modeler::ProfileLoop;
constexpr double kPi = std::numbers::pi;

ProfileLoop Square(double x0, double y0, double size) {
  return Loop({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

struct ProfileCase {
  const char* name;
  Profile (*make)();
  Acad::ErrorStatus expected;
};

const ProfileCase kProfiles[] = {
    {"square", [] { return Profile{Square(0, 0, 2), {}}; }, Acad::eOk},
    {"bow tie", [] { return Profile{Loop({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), {}}; }, Acad::eInvalidInput},
    // The third edge runs back along the second.
    {"spike", [] { return Profile{Loop({{0, 0}, {2, 0}, {2, 2}, {2, 1}, {0, 2}}), {}}; }, Acad::eInvalidInput},
    // Two triangles meeting in one vertex visited twice.
    {"figure eight through a vertex",
     [] { return Profile{Loop({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}), {}}; }, Acad::eInvalidInput},
    // The top edge sags as a clockwise arc (centre (1, 0.95), radius 1.45)
    // through the bottom edge.
    {"arc crossing its own loop",
     [] {
       Profile p;
       p.outer = {{{-1, 0}, 0.0}, {{3, 0}, 0.0}, {{2, 2}, -2.5}, {{0, 2}, 0.0}};
       return p;
     },
     Acad::eInvalidInput},
    // An arc that sweeps round the far side without meeting it is fine.
    {"arc round the other edges",
     [] {
       Profile p;
       p.outer = {{{0, 0}, -2.0}, {{2, 0}, 0.0}, {{2, 1}, 0.0}, {{0, 1}, 0.0}};
       return p;
     },
     Acad::eOk},
    // Line and arc tangent where they join: a stadium.
    {"tangent joins",
     [] {
       Profile p;
       p.outer = {{{0, 0}, 0.0}, {{4, 0}, 1.0}, {{4, 2}, 0.0}, {{0, 2}, 1.0}};
       return p;
     },
     Acad::eOk},
    // Two edges between the same two points: a D.
    {"two-edge loop", [] {
       Profile p;
       p.outer = {{{0, 0}, 0.0}, {{0, 2}, 1.0}};
       return p;
     },
     Acad::eOk},
    {"repeated closing vertex", [] { return Profile{Loop({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), {}}; }, Acad::eOk},
    {"hole inside", [] { return Profile{Square(0, 0, 4), {Square(1, 1, 1)}}; }, Acad::eOk},
    {"circular hole", [] { return Profile{Square(0, 0, 4), {standin::modeler::circleLoop({2, 2}, 1.5)}}; },
     Acad::eOk},
    {"hole outside", [] { return Profile{Square(0, 0, 4), {Square(5, 0, 1)}}; }, Acad::eInvalidInput},
    {"hole crossing the outer loop", [] { return Profile{Square(0, 0, 4), {Square(3, 1, 2)}}; },
     Acad::eInvalidInput},
    // A circular hole just reaching the outer loop's side.
    {"hole tangent to the outer loop",
     [] { return Profile{Square(0, 0, 4), {standin::modeler::circleLoop({3, 2}, 1.0)}}; }, Acad::eInvalidInput},
    {"hole touching the outer loop", [] { return Profile{Square(0, 0, 4), {Loop({{0, 2}, {1, 1}, {1, 3}})}}; },
     Acad::eInvalidInput},
    {"overlapping holes", [] { return Profile{Square(0, 0, 4), {Square(1, 1, 1), Square(1.5, 1.5, 1)}}; },
     Acad::eInvalidInput},
    {"hole inside a hole", [] { return Profile{Square(0, 0, 4), {Square(0.5, 0.5, 3), Square(1, 1, 1)}}; },
     Acad::eInvalidInput},
    // The outer circle passes through the hole's corner region without
    // touching: the hole's vertex lies on the arc's chord line.
    {"hole vertex on a chord line",
     [] { return Profile{standin::modeler::circleLoop({0, 0}, 3.0), {Loop({{0, 0}, {1, -1}, {1, 1}})}}; },
     Acad::eOk},
    {"hole that encloses nothing", [] { return Profile{Square(0, 0, 4), {Loop({{1, 1}, {2, 2}})}}; },
     Acad::eDegenerateGeometry},
    {"vertex not a number", [] { return Profile{Loop({{0, 0}, {1, 0}, {1, NAN}}), {}}; }, Acad::eInvalidInput},
};

TEST(Profile, ChecksLoopsAndHoles) {
  for (const ProfileCase& row : kProfiles) {
    SCOPED_TRACE(row.name);
    Profile result;
    result.outer = Loop({{9, 9}});
    EXPECT_EQ(standin::modeler::normalizeProfile(row.make(), result), row.expected);
    if (row.expected != Acad::eOk) {
      ASSERT_EQ(result.outer.size(), 1u);  // untouched
      continue;
    }
    standin::modeler::Region region;
    ASSERT_EQ(region.create(row.make()), Acad::eOk);
    double area = 0.0;
    ASSERT_EQ(region.getArea(area), Acad::eOk);
    EXPECT_GT(area, 0.0);
  }
}

TEST(Profile, NormalisationTurnsLoopsAndKeepsTheirShape) {
  // A clockwise outer loop with one bulged edge, and a counter-clockwise hole.
  Profile p;
  p.outer = {{{0, 0}, 0.0}, {{0, 4}, 0.0}, {{4, 4}, 0.0}, {{4, 0}, -1.0}};
  p.holes.push_back(Square(1, 1, 1));
  Profile result;
  ASSERT_EQ(standin::modeler::normalizeProfile(p, result), Acad::eOk);
  standin::modeler::Region region;
  ASSERT_EQ(region.create(result), Acad::eOk);
  double area = 0.0;
  ASSERT_EQ(region.getArea(area), Acad::eOk);
  // The bottom edge bulges down by a half circle of radius 2.
  EXPECT_NEAR(area, 16.0 + 2 * kPi - 1.0, 1e-13);
  AcGePoint3d lo;
  AcGePoint3d hi;
  ASSERT_EQ(region.getExtents(lo, hi), Acad::eOk);
  EXPECT_NEAR(lo.y, -2.0, 1e-14);
}

// The loop's points turned by angle and moved by offset, as a drawing that
// was rotated holds them: tangencies are then exact only to rounding.
ProfileLoop Turned(ProfileLoop loop, double angle, const AcGeVector2d& offset) {
  for (standin::modeler::ProfileVertex& v : loop) v.point = v.point.rotateBy(angle) + offset;
  return loop;
}

TEST(Profile, TangentJoinsSurviveRounding) {
  struct Case {
    const char* name;
    ProfileLoop loop;
    double area;
  };
  const Case cases[] = {
      // Half circles tangent to straight sides.
      {"stadium", {{{0, 0}, 0.0}, {{4, 0}, 1.0}, {{4, 2}, 0.0}, {{0, 2}, 1.0}}, 8.0 + kPi},
      // A bump and a dip, tangent where they meet.
      {"S-shaped top", {{{0, 0}, 0.0}, {{4, 0}, 0.0}, {{4, 2}, 1.0}, {{2, 2}, -1.0}, {{0, 2}, 0.0}}, 8.0},
  };
  for (const Case& row : cases) {
    for (double angle : {0.3, 0.7, 2.9}) {
      SCOPED_TRACE(testing::Message() << row.name << " turned by " << angle);
      Profile p;
      p.outer = Turned(row.loop, angle, {1234.5, -678.25});
      standin::modeler::Region region;
      ASSERT_EQ(region.create(p), Acad::eOk);
      double area = 0.0;
      ASSERT_EQ(region.getArea(area), Acad::eOk);
      EXPECT_NEAR(area, row.area, 1e-9);
    }
  }
}

TEST(Profile, FlatArcsKeepTheirMomentsExact) {
  // A unit square whose right side bulges by 1e-9 of its length: the arc's
  // radius is 2.5e8, where the textbook segment formulas lose every digit.
  Profile p;
  p.outer = {{{0, 0}, 0.0}, {{1, 0}, 1e-9}, {{1, 1}, 0.0}, {{0, 1}, 0.0}};
  standin::modeler::Region region;
  ASSERT_EQ(region.create(p), Acad::eOk);
  standin::modeler::AreaProperties props;
  ASSERT_EQ(region.getAreaProperties(props), Acad::eOk);
  // The segment adds (2/3) c s with sagitta s = 5e-10.
  EXPECT_NEAR(props.area, 1.0 + 2.0 / 3 * 5e-10, 1e-15);
  EXPECT_NEAR(props.momInertia[1], 1.0 / 3 + 2.0 / 3 * 5e-10, 1e-14);
  // Parabolic across the side: the mean of y^2 is 1/4 + (1/2)^2 / 5.
  EXPECT_NEAR(props.momInertia[0], 1.0 / 3 + 2.0 / 3 * 5e-10 * 0.3, 1e-14);
}

}  // namespace
