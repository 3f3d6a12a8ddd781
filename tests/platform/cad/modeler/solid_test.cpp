// Solids: volumes, surface areas and mass properties against closed forms,
// their invariance under motions, and refused input.
#include "cad/modeler/solid.h"

#include "cad/modeler/region.h"

#include "cad/ge/plane.h"
#include "modeler_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using modeler_test::Loop;
using modeler_test::Near;
using standin::modeler::MassProperties;
using standin::modeler::Profile;
using standin::modeler::Solid;
constexpr double kPi = std::numbers::pi;

Profile LShape() {
  Profile p;
  p.outer = Loop({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
  return p;
}

Profile Ring() {
  Profile p;
  p.outer = standin::modeler::circleLoop({5, 5}, 3.0);
  p.holes.push_back(standin::modeler::circleLoop({5, 5}, 1.0));
  return p;
}

struct SolidCase {
  const char* name;
  Acad::ErrorStatus (*make)(Solid&);
  double volume;
  double area;
  AcGePoint3d centroid;
  double prinMoments[3];  // about the centroid, ascending; -1 where no closed form is at hand
};

// Box 4 x 2 x 1 (mass 8): m (b^2 + c^2) / 12 and so on.
// Cylinder h 3, r 2 (mass 12 pi): axis m r^2 / 2, across m (3 r^2 + h^2) / 12.
// Cone h 4, r 3 (mass 12 pi): axis 3/10 m r^2, across m (3/20 r^2 + 3/80 h^2).
// Torus R 3, r 1 (mass 6 pi^2): axis m (R^2 + 3/4 r^2), across m (R^2/2 + 5/8 r^2).
const SolidCase kSolids[] = {
    {"box", [](Solid& s) { return s.createBox(4, 2, 1); }, 8.0, 28.0, {0, 0, 0},
     {8.0 * 5 / 12, 8.0 * 17 / 12, 8.0 * 20 / 12}},
    // Back face at x = -2, slope down to x = +2; faces 6 + 6 + 8 + 6 + 10.
    {"wedge", [](Solid& s) { return s.createWedge(4, 2, 3); }, 12.0, 36.0, {-4.0 / 6, 0, -3.0 / 6}, {-1, -1, -1}},
    {"cylinder", [](Solid& s) { return s.createCylinder(3, 2); }, 12 * kPi, 20 * kPi, {0, 0, 0},
     {12 * kPi * (12.0 + 9.0) / 12, 12 * kPi * (12.0 + 9.0) / 12, 12 * kPi * 2.0}},
    {"cone", [](Solid& s) { return s.createCone(4, 3); }, 12 * kPi, 24 * kPi, {0, 0, -1},
     {12 * kPi * (27.0 / 20 + 48.0 / 80), 12 * kPi * (27.0 / 20 + 48.0 / 80), 12 * kPi * 27.0 / 10}},
    // pi h / 3 (r1^2 + r1 r2 + r2^2); lateral pi (r1 + r2) * slant; the
    // centroid h (r1^2 + 2 r1 r2 + 3 r2^2) / (4 (r1^2 + r1 r2 + r2^2)) up.
    {"frustum", [](Solid& s) { return s.createFrustum(4, 3, 1); }, 52 * kPi / 3,
     4 * kPi * std::sqrt(20.0) + 10 * kPi, {0, 0, -2.0 + 18.0 / 13}, {-1, -1, -1}},
    {"sphere", [](Solid& s) { return s.createSphere(2); }, 32 * kPi / 3, 16 * kPi, {0, 0, 0},
     {32 * kPi / 3 * 1.6, 32 * kPi / 3 * 1.6, 32 * kPi / 3 * 1.6}},
    {"torus", [](Solid& s) { return s.createTorus(3, 1); }, 6 * kPi * kPi, 12 * kPi * kPi, {0, 0, 0},
     {6 * kPi * kPi * (4.5 + 0.625), 6 * kPi * kPi * (4.5 + 0.625), 6 * kPi * kPi * 9.75}},
    // Area 6, perimeter 14, height 2.
    {"extruded L-shape", [](Solid& s) { return s.createExtrusion(LShape(), 2); }, 12.0, 40.0,
     {(4 * 2.0 + 2 * 0.5) / 6, (4 * 0.5 + 2 * 2.0) / 6, 1.0}, {-1, -1, -1}},
    // Ring of radii 3 and 1: area 8 pi, perimeter 8 pi.
    {"extruded ring", [](Solid& s) { return s.createExtrusion(Ring(), 2); }, 16 * kPi, 32 * kPi, {5, 5, 1},
     {-1, -1, -1}},
    {"extruded downwards", [](Solid& s) { return s.createExtrusion(LShape(), -2); }, 12.0, 40.0,
     {(4 * 2.0 + 2 * 0.5) / 6, (4 * 0.5 + 2 * 2.0) / 6, -1.0}, {-1, -1, -1}},
};

TEST(Solid, MeasuresMatchClosedForms) {
  for (const SolidCase& row : kSolids) {
    SCOPED_TRACE(row.name);
    Solid solid;
    ASSERT_EQ(row.make(solid), Acad::eOk);
    MassProperties props;
    ASSERT_EQ(solid.getMassProperties(props), Acad::eOk);
    EXPECT_NEAR(props.volume, row.volume, 1e-12 * row.volume);
    double area = 0.0;
    ASSERT_EQ(solid.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-12 * row.area);
    EXPECT_TRUE(Near(props.centroid, row.centroid, 1e-12));
    if (row.prinMoments[0] >= 0.0) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(props.prinMoments[i], row.prinMoments[i], 1e-12 * row.prinMoments[2]);
    }
  }
}

TEST(Solid, WedgeExtentsAndMirrorAxis) {
  // The wedge's triangle has its centroid a third of the way in.
  MassProperties props;
  Solid wedge;
  ASSERT_EQ(wedge.createWedge(4, 2, 3), Acad::eOk);
  ASSERT_EQ(wedge.getMassProperties(props), Acad::eOk);
  EXPECT_TRUE(Near(props.centroid, {-2.0 / 3, 0, -0.5}, 1e-14));
  AcGePoint3d lo;
  AcGePoint3d hi;
  ASSERT_EQ(wedge.getExtents(lo, hi), Acad::eOk);
  EXPECT_TRUE(Near(lo, {-2, -1, -1.5}, 1e-15));
  EXPECT_TRUE(Near(hi, {2, 1, 1.5}, 1e-15));
  // Y is a principal direction of the wedge (its mirror plane).
  bool found = false;
  for (const AcGeVector3d& axis : props.prinAxes) found = found || std::fabs(std::fabs(axis.y) - 1.0) < 1e-12;
  EXPECT_TRUE(found);
}

TEST(Solid, MomentsAboutTheWorldOriginIncludeTheOffset) {
  // A unit cube moved to (10, 0, 0): Iyy = Izz = 1/6 + 100, the product x y
  // stays 0 and radii of gyration follow.
  Solid cube;
  ASSERT_EQ(cube.createBox(1, 1, 1), Acad::eOk);
  ASSERT_EQ(cube.transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eOk);
  MassProperties props;
  ASSERT_EQ(cube.getMassProperties(props), Acad::eOk);
  EXPECT_NEAR(props.momInertia[0], 1.0 / 6, 1e-12);
  EXPECT_NEAR(props.momInertia[1], 1.0 / 6 + 100, 1e-12);
  EXPECT_NEAR(props.momInertia[2], 1.0 / 6 + 100, 1e-12);
  EXPECT_NEAR(props.prodInertia[0], 0.0, 1e-12);
  EXPECT_NEAR(props.radiiGyration[1], std::sqrt(1.0 / 6 + 100), 1e-12);
  // Shifted in x and y, the product x y is the volume times 10 * 3.
  ASSERT_EQ(cube.transformBy(AcGeMatrix3d::translation({0, 3, 0})), Acad::eOk);
  ASSERT_EQ(cube.getMassProperties(props), Acad::eOk);
  EXPECT_NEAR(props.prodInertia[0], 30.0, 1e-12);
  EXPECT_NEAR(props.prodInertia[1], 0.0, 1e-12);
}

struct MotionCase {
  const char* name;
  AcGeMatrix3d (*make)();
  double scale;
};

const MotionCase kMotions[] = {
    {"translation", [] { return AcGeMatrix3d::translation({100, -50, 7}); }, 1.0},
    {"rotation about a skew axis", [] { return AcGeMatrix3d::rotation(0.7, {1, 2, -1}, {3, 4, 5}); }, 1.0},
    {"rotation then translation",
     [] { return AcGeMatrix3d::translation({-1e4, 2e4, 3}) * AcGeMatrix3d::rotation(2.0, {0, 1, 1}); }, 1.0},
    {"mirror", [] { return AcGeMatrix3d::mirroring(AcGePlane({1, 0, 0}, AcGeVector3d(1, 1, 0))); }, 1.0},
    {"uniform scale", [] { return AcGeMatrix3d::scaling(2.0, {1, 1, 1}); }, 2.0},
};

TEST(Solid, MeasuresFollowRigidMotionsAndScaling) {
  for (const SolidCase& solidRow : kSolids) {
    Solid original;
    ASSERT_EQ(solidRow.make(original), Acad::eOk);
    MassProperties before;
    ASSERT_EQ(original.getMassProperties(before), Acad::eOk);
    double areaBefore = 0.0;
    ASSERT_EQ(original.getArea(areaBefore), Acad::eOk);
    for (const MotionCase& motion : kMotions) {
      SCOPED_TRACE(std::string(solidRow.name) + ", " + motion.name);
      const AcGeMatrix3d m = motion.make();
      Solid moved = original;
      ASSERT_EQ(moved.transformBy(m), Acad::eOk);
      MassProperties after;
      ASSERT_EQ(moved.getMassProperties(after), Acad::eOk);
      const double s = motion.scale;
      EXPECT_NEAR(after.volume, before.volume * s * s * s, 1e-12 * after.volume);
      double areaAfter = 0.0;
      ASSERT_EQ(moved.getArea(areaAfter), Acad::eOk);
      EXPECT_NEAR(areaAfter, areaBefore * s * s, 1e-12 * areaAfter);
      EXPECT_TRUE(Near(after.centroid, m * before.centroid, 1e-9));
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(after.prinMoments[i], before.prinMoments[i] * std::pow(s, 5), 1e-9 * after.prinMoments[2]);
      }
    }
  }
}

struct ExtentsCase {
  const char* name;
  Acad::ErrorStatus (*make)(Solid&);
  AcGeMatrix3d (*motion)();
  AcGePoint3d lo;
  AcGePoint3d hi;
};

constexpr double kR2 = 0.7071067811865476;

const ExtentsCase kExtents[] = {
    {"box turned 45 degrees", [](Solid& s) { return s.createBox(4, 2, 1); },
     [] { return AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kZAxis); }, {-3 * kR2, -3 * kR2, -0.5},
     {3 * kR2, 3 * kR2, 0.5}},
    {"cylinder lying along Y", [](Solid& s) { return s.createCylinder(3, 2); },
     [] { return AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis); }, {-2, -1.5, -2}, {2, 1.5, 2}},
    {"cone, apex up and moved", [](Solid& s) { return s.createCone(4, 3); },
     [] { return AcGeMatrix3d::translation({0, 0, 2}); }, {-3, -3, 0}, {3, 3, 4}},
    {"sphere scaled about a point", [](Solid& s) { return s.createSphere(1); },
     [] { return AcGeMatrix3d::scaling(3.0, {1, 1, 1}); }, {-5, -5, -5}, {1, 1, 1}},
    // Tilted about X by 90 degrees the ring stands in the XZ plane.
    {"torus standing up", [](Solid& s) { return s.createTorus(3, 1); },
     [] { return AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis); }, {-4, -1, -4}, {4, 1, 4}},
    // The ring's arcs reach past their end points.
    {"ring extrusion", [](Solid& s) { return s.createExtrusion(Ring(), 2); }, [] { return AcGeMatrix3d::kIdentity; },
     {2, 2, 0}, {8, 8, 2}},
};

TEST(Solid, ExtentsAreTight) {
  for (const ExtentsCase& row : kExtents) {
    SCOPED_TRACE(row.name);
    Solid solid;
    ASSERT_EQ(row.make(solid), Acad::eOk);
    ASSERT_EQ(solid.transformBy(row.motion()), Acad::eOk);
    AcGePoint3d lo;
    AcGePoint3d hi;
    ASSERT_EQ(solid.getExtents(lo, hi), Acad::eOk);
    EXPECT_TRUE(Near(lo, row.lo, 1e-12));
    EXPECT_TRUE(Near(hi, row.hi, 1e-12));
    MassProperties props;
    ASSERT_EQ(solid.getMassProperties(props), Acad::eOk);
    EXPECT_TRUE(Near(props.extentsMin, row.lo, 1e-12));
    EXPECT_TRUE(Near(props.extentsMax, row.hi, 1e-12));
  }
}

TEST(Solid, ExtrudedRegionFollowsItsPlane) {
  // A 2 x 3 rectangle in the plane x = 5 (normal +X), swept 4 along it.
  standin::modeler::Region region;
  Profile rectangle;
  rectangle.outer = Loop({{0, 0}, {2, 0}, {2, 3}, {0, 3}});
  ASSERT_EQ(region.create(rectangle, AcGePlane({5, 0, 0}, AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1))), Acad::eOk);
  Solid slab;
  ASSERT_EQ(slab.createExtrusion(region, 4), Acad::eOk);
  MassProperties props;
  ASSERT_EQ(slab.getMassProperties(props), Acad::eOk);
  EXPECT_NEAR(props.volume, 24.0, 1e-13);
  EXPECT_TRUE(Near(props.centroid, {7, 1, 1.5}, 1e-13));
  // A mirrored, doubled region still sweeps along its own normal.
  ASSERT_EQ(region.transformBy(AcGeMatrix3d::scaling(2.0) * AcGeMatrix3d::mirroring(AcGePlane::kYZPlane)), Acad::eOk);
  AcGePlane plane;
  ASSERT_EQ(region.getPlane(plane), Acad::eOk);
  ASSERT_EQ(slab.createExtrusion(region, 1), Acad::eOk);
  ASSERT_EQ(slab.getMassProperties(props), Acad::eOk);
  EXPECT_NEAR(props.volume, 24.0, 1e-12);
  const AcGePoint3d base(-10, 2, 3);  // the doubled rectangle's centre
  EXPECT_TRUE(Near(props.centroid, base + plane.normal() * 0.5, 1e-12));
}

struct RefusedCase {
  const char* name;
  Acad::ErrorStatus (*make)(Solid&);
  Acad::ErrorStatus expected;
};

const RefusedCase kRefused[] = {
    {"zero box side", [](Solid& s) { return s.createBox(1, 0, 1); }, Acad::eDegenerateGeometry},
    {"negative box side", [](Solid& s) { return s.createBox(1, -2, 1); }, Acad::eInvalidInput},
    {"box side not a number", [](Solid& s) { return s.createBox(1, 1, std::nan("")); }, Acad::eInvalidInput},
    {"zero sphere radius", [](Solid& s) { return s.createSphere(0); }, Acad::eDegenerateGeometry},
    {"infinite sphere radius", [](Solid& s) { return s.createSphere(INFINITY); }, Acad::eInvalidInput},
    {"zero cylinder radius", [](Solid& s) { return s.createCylinder(2, 0); }, Acad::eDegenerateGeometry},
    {"zero cone height", [](Solid& s) { return s.createCone(0, 1); }, Acad::eDegenerateGeometry},
    {"negative frustum top", [](Solid& s) { return s.createFrustum(1, 1, -1); }, Acad::eInvalidInput},
    {"zero wedge depth", [](Solid& s) { return s.createWedge(1, 1, 0); }, Acad::eDegenerateGeometry},
    {"zero torus tube", [](Solid& s) { return s.createTorus(3, 0); }, Acad::eDegenerateGeometry},
    {"torus tube as wide as its ring", [](Solid& s) { return s.createTorus(2, 2); }, Acad::eNotImplementedYet},
    {"zero extrusion height", [](Solid& s) { return s.createExtrusion(LShape(), 0); }, Acad::eDegenerateGeometry},
    {"extrusion of a flat profile",
     [](Solid& s) {
       Profile p;
       p.outer = Loop({{0, 0}, {1, 0}, {2, 0}});
       return s.createExtrusion(p, 1);
     },
     Acad::eDegenerateGeometry},
    {"extrusion of a bow tie",
     [](Solid& s) {
       Profile p;
       p.outer = Loop({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
       return s.createExtrusion(p, 1);
     },
     Acad::eInvalidInput},
    {"extrusion of an empty region", [](Solid& s) { return s.createExtrusion(standin::modeler::Region(), 1); },
     Acad::eInvalidInput},
};

TEST(Solid, RefusedInputLeavesTheSolidAsItWas) {
  for (const RefusedCase& row : kRefused) {
    SCOPED_TRACE(row.name);
    Solid solid;
    ASSERT_EQ(solid.createBox(1, 2, 3), Acad::eOk);
    EXPECT_EQ(row.make(solid), row.expected);
    MassProperties props;
    ASSERT_EQ(solid.getMassProperties(props), Acad::eOk);
    EXPECT_NEAR(props.volume, 6.0, 1e-14);
  }
}

TEST(Solid, OnlySimilaritiesTransform) {
  Solid solid;
  ASSERT_EQ(solid.createSphere(1), Acad::eOk);
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 2.0;
  EXPECT_EQ(solid.transformBy(stretch), Acad::eInvalidInput);
  EXPECT_EQ(solid.transformBy(AcGeMatrix3d::scaling(0.0)), Acad::eDegenerateGeometry);
  AcGeMatrix3d broken = AcGeMatrix3d::kIdentity;
  broken.entry[1][3] = NAN;
  EXPECT_EQ(solid.transformBy(broken), Acad::eInvalidInput);
  double area = 0.0;
  ASSERT_EQ(solid.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * kPi, 1e-14);
  // A very small but uniform scale is still a similarity.
  ASSERT_EQ(solid.transformBy(AcGeMatrix3d::scaling(1e-12)), Acad::eOk);
  ASSERT_EQ(solid.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4 * kPi * 1e-24, 1e-36);

  const Solid empty;
  MassProperties props;
  EXPECT_EQ(empty.getMassProperties(props), Acad::eNotApplicable);
  EXPECT_EQ(empty.getArea(area), Acad::eNotApplicable);
  AcGePoint3d lo;
  AcGePoint3d hi;
  EXPECT_EQ(empty.getExtents(lo, hi), Acad::eNotApplicable);
  Solid stillEmpty;
  EXPECT_EQ(stillEmpty.transformBy(AcGeMatrix3d::kIdentity), Acad::eNotApplicable);
}

}  // namespace
