// 3D solids: primitives and extrusions with exact mass properties, moves,
// and failures for bodies the stand-in cannot evaluate.
#include "cad/db/entities/solid_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "cad/support/drawing_builder.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/region.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSentinel = -12345.0;

struct Props {
  double volume = kSentinel;
  AcGePoint3d centroid{kSentinel, kSentinel, kSentinel};
  double moments[3] = {kSentinel, kSentinel, kSentinel};
  double products[3] = {kSentinel, kSentinel, kSentinel};
  double principal[3] = {kSentinel, kSentinel, kSentinel};
  AcGeVector3d axes[3];
  double radii[3] = {kSentinel, kSentinel, kSentinel};
  AcDbExtents extents;
};

Acad::ErrorStatus mass(const AcDb3dSolid& solid, Props& p) {
  return solid.getMassProp(p.volume, p.centroid, p.moments, p.products, p.principal, p.axes, p.radii, p.extents);
}

struct PrimitiveRow {
  const char* name;
  std::function<Acad::ErrorStatus(AcDb3dSolid&)> create;
  double volume, area;
};

const PrimitiveRow kPrimitives[] = {
    {"box", [](AcDb3dSolid& s) { return s.createBox(10, 20, 30); }, 6000.0, 2200.0},
    // Half the box; the slope is a 10 x 20 face of length hypot(10, 30).
    {"wedge", [](AcDb3dSolid& s) { return s.createWedge(10, 20, 30); }, 3000.0,
     200.0 + 600.0 + 300.0 + 20.0 * std::hypot(10.0, 30.0)},
    {"cylinder", [](AcDb3dSolid& s) { return s.createFrustum(2, 1, 1, 1); }, 2 * kPi, 6 * kPi},
    {"cone", [](AcDb3dSolid& s) { return s.createFrustum(4, 3, 3, 0); }, 12 * kPi, 9 * kPi + 15 * kPi},
    {"sphere", [](AcDb3dSolid& s) { return s.createSphere(3); }, 36 * kPi, 36 * kPi},
    {"torus", [](AcDb3dSolid& s) { return s.createTorus(3, 1); }, 6 * kPi * kPi, 12 * kPi * kPi},
};

TEST(Db3dSolid, PrimitivesHaveExactVolumesAndAreas) {
  for (const PrimitiveRow& row : kPrimitives) {
    SCOPED_TRACE(row.name);
    AcDb3dSolid solid;
    ASSERT_EQ(row.create(solid), Acad::eOk);
    Props p;
    ASSERT_EQ(mass(solid, p), Acad::eOk);
    EXPECT_NEAR(p.volume, row.volume, 1e-9 * row.volume);
    double area = 0;
    ASSERT_EQ(solid.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-9 * row.area);
  }
}

TEST(Db3dSolid, MassPropertiesOfAMovedBoxAreInWorldCoordinates) {
  AcDb3dSolid solid;
  ASSERT_EQ(solid.createBox(2, 4, 6), Acad::eOk);
  ASSERT_EQ(solid.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))), Acad::eOk);
  Props p;
  ASSERT_EQ(mass(solid, p), Acad::eOk);
  EXPECT_NEAR(p.volume, 48.0, 1e-9);
  EXPECT_TRUE(p.centroid.isEqualTo(AcGePoint3d(10, 0, 0)));
  // About the world axes: m (b^2 + c^2) / 12 plus m d^2 for the offset.
  EXPECT_NEAR(p.moments[0], 48.0 * (16 + 36) / 12, 1e-9);
  EXPECT_NEAR(p.moments[1], 48.0 * (4 + 36) / 12 + 4800.0, 1e-9);
  EXPECT_NEAR(p.moments[2], 48.0 * (4 + 16) / 12 + 4800.0, 1e-9);
  for (double product : p.products) EXPECT_NEAR(product, 0.0, 1e-9);
  // About the centroid, ascending, along the box's edges.
  EXPECT_NEAR(p.principal[0], 80.0, 1e-9);
  EXPECT_NEAR(p.principal[1], 160.0, 1e-9);
  EXPECT_NEAR(p.principal[2], 208.0, 1e-9);
  EXPECT_TRUE(p.axes[0].isParallelTo(AcGeVector3d::kZAxis));
  EXPECT_TRUE(p.axes[2].isParallelTo(AcGeVector3d::kXAxis));
  EXPECT_NEAR(p.radii[1], std::sqrt(p.moments[1] / 48.0), 1e-12);
  EXPECT_TRUE(p.extents.minPoint().isEqualTo(AcGePoint3d(9, -2, -3)));
  EXPECT_TRUE(p.extents.maxPoint().isEqualTo(AcGePoint3d(11, 2, 3)));
}

TEST(Db3dSolid, ExtrudesARegionAlongItsNormal) {
  AcDbPolyline outline;
  outline.addVertexAt(0, AcGePoint2d(0, 0));
  outline.addVertexAt(1, AcGePoint2d(10, 0));
  outline.addVertexAt(2, AcGePoint2d(10, 10));
  outline.addVertexAt(3, AcGePoint2d(0, 10));
  outline.setClosed(true);
  AcDbVoidPtrArray curves, regions;
  curves.append(&outline);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  std::unique_ptr<AcDbRegion> region(static_cast<AcDbRegion*>(regions[0]));

  struct Row {
    const char* name;
    double height;
    double zLow, zHigh;
  };
  const Row rows[] = {{"up", 5.0, 0.0, 5.0}, {"down", -5.0, -5.0, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDb3dSolid solid;
    ASSERT_EQ(solid.extrude(region.get(), row.height), Acad::eOk);
    Props p;
    ASSERT_EQ(mass(solid, p), Acad::eOk);
    EXPECT_NEAR(p.volume, 500.0, 1e-9);
    EXPECT_NEAR(p.extents.minPoint().z, row.zLow, 1e-9);
    EXPECT_NEAR(p.extents.maxPoint().z, row.zHigh, 1e-9);
  }
  AcDb3dSolid tapered;
  EXPECT_EQ(tapered.extrude(region.get(), 5.0, 0.1), Acad::eNotImplementedYet);
  EXPECT_TRUE(tapered.isNull());
}

TEST(Db3dSolid, RefusedCreationsAndTransformsChangeNothing) {
  AcDb3dSolid solid;
  ASSERT_EQ(solid.createBox(1, 1, 1), Acad::eOk);
  struct Row {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> change;
    Acad::ErrorStatus status;
  };
  const Row rows[] = {
      {"zero length", [](AcDb3dSolid& s) { return s.createBox(1, 0, 1); }, Acad::eInvalidInput},
      {"negative radius", [](AcDb3dSolid& s) { return s.createSphere(-1); }, Acad::eInvalidInput},
      {"tube wider than the ring", [](AcDb3dSolid& s) { return s.createTorus(1, 2); }, Acad::eInvalidInput},
      {"elliptical frustum", [](AcDb3dSolid& s) { return s.createFrustum(1, 2, 1, 0); }, Acad::eNotImplementedYet},
      {"no region", [](AcDb3dSolid& s) { return s.extrude(nullptr, 1); }, Acad::eInvalidInput},
      {"non-uniform scale",
       [](AcDb3dSolid& s) {
         AcGeMatrix3d stretch;
         stretch.entry[2][2] = 2.0;
         return s.transformBy(stretch);
       },
       Acad::eInvalidInput},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.change(solid), row.status);
    Props p;
    ASSERT_EQ(mass(solid, p), Acad::eOk);
    EXPECT_NEAR(p.volume, 1.0, 1e-12);
  }
}

TEST(Db3dSolid, BodiesItCannotEvaluateFailAndLeaveOutputsUntouched) {
  AcDb3dSolid empty;
  AcDb3dSolid unreadable;
  unreadable.standinSetModelerData("400 0 1 0\nbody $-1 -1 $-1 $1 $-1 $2 #");
  struct Row {
    const char* name;
    const AcDb3dSolid* solid;
    Acad::ErrorStatus status;
  };
  const Row rows[] = {
      {"empty solid", &empty, Acad::eDegenerateGeometry},
      {"modeller data the stand-in cannot read", &unreadable, Acad::eNotImplementedYet},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Props p;
    EXPECT_EQ(mass(*row.solid, p), row.status);
    EXPECT_EQ(p.volume, kSentinel);
    EXPECT_EQ(p.moments[0], kSentinel);
    EXPECT_TRUE(p.extents.isEmpty());
    double area = kSentinel;
    EXPECT_EQ(row.solid->getArea(area), row.status);
    EXPECT_EQ(area, kSentinel);
  }
}

TEST(Db3dSolid, BuilderBoxIsInTheDrawing) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.box(10, 20, 30);
  AcDb3dSolid* solid = nullptr;
  ASSERT_EQ(acdbOpenObject(solid, id, AcDb::kForWrite), Acad::eOk);
  double area = 0;
  EXPECT_EQ(solid->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 2200.0, 1e-9);
  solid->close();
}

}  // namespace
