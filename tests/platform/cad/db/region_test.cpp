// Regions: made from closed curves and chains, measured, moved, cut; and
// failures for bodies the stand-in cannot evaluate.
#include "cad/db/entities/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/support/drawing_builder.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/polyline.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSentinel = -12345.0;

using Curves = std::vector<std::unique_ptr<AcDbCurve>>;

AcDbPolyline* square(double side, bool closed = true) {
  auto* p = new AcDbPolyline();
  p->addVertexAt(0, AcGePoint2d(0, 0));
  p->addVertexAt(1, AcGePoint2d(side, 0));
  p->addVertexAt(2, AcGePoint2d(side, side));
  p->addVertexAt(3, AcGePoint2d(0, side));
  p->setClosed(closed);
  return p;
}

// Runs createFromCurves; the regions made, owned by the caller.
Acad::ErrorStatus make(const Curves& curves, std::vector<std::unique_ptr<AcDbRegion>>& out) {
  AcDbVoidPtrArray in, regions;
  for (const auto& c : curves) in.append(c.get());
  const Acad::ErrorStatus es = AcDbRegion::createFromCurves(in, regions);
  for (void* r : regions) out.emplace_back(static_cast<AcDbRegion*>(r));
  return es;
}

struct MakeRow {
  const char* name;
  std::function<Curves()> curves;
  double area, perimeter;
  AcGeVector3d normal;
};

const MakeRow kMakeRows[] = {
    {"closed polyline", [] { Curves c; c.emplace_back(square(10)); return c; }, 100.0, 40.0, AcGeVector3d::kZAxis},
    {"circle with a tilted normal",
     [] {
       Curves c;
       c.emplace_back(new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 1), 2.0));
       return c;
     },
     4 * kPi, 4 * kPi, AcGeVector3d(0, 1, 1).normal()},
    {"lines and an arc out of order, one line reversed: a slot",
     [] {
       Curves c;
       c.emplace_back(new AcDbLine(AcGePoint3d(4, 0, 0), AcGePoint3d(0, 0, 0)));
       c.emplace_back(new AcDbArc(AcGePoint3d(4, 1, 0), 1.0, -kPi / 2, kPi / 2));  // (4,0) to (4,2)
       c.emplace_back(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(0, 0, 0)));
       c.emplace_back(new AcDbLine(AcGePoint3d(4, 2, 0), AcGePoint3d(0, 2, 0)));
       return c;
     },
     8.0 + kPi / 2, 10.0 + kPi, AcGeVector3d::kZAxis},
    {"bulged polyline: a disc of two half arcs",
     [] {
       auto* p = new AcDbPolyline();
       p->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
       p->addVertexAt(1, AcGePoint2d(2, 0), 1.0);
       p->setClosed(true);
       Curves c;
       c.emplace_back(p);
       return c;
     },
     kPi, 2 * kPi, AcGeVector3d::kZAxis},
    {"an arc about the opposite normal closes a half disc",
     [] {
       Curves c;
       // Counter-clockwise about -Z: from (2,0) below the X axis to (-2,0).
       c.emplace_back(new AcDbArc(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, 2.0, kPi, 2 * kPi));
       c.emplace_back(new AcDbLine(AcGePoint3d(-2, 0, 0), AcGePoint3d(2, 0, 0)));
       return c;
     },
     2 * kPi, 4 + 2 * kPi, -AcGeVector3d::kZAxis},
    {"arcs about opposite normals close a disc",
     [] {
       Curves c;
       c.emplace_back(new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kPi));  // the upper half
       c.emplace_back(new AcDbArc(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, 2.0, kPi, 2 * kPi));
       return c;
     },
     4 * kPi, 4 * kPi, AcGeVector3d::kZAxis},
};

TEST(DbRegion, CreatedFromCurvesMeasureExactly) {
  for (const MakeRow& row : kMakeRows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    ASSERT_EQ(make(row.curves(), regions), Acad::eOk);
    ASSERT_EQ(regions.size(), 1u);
    double area = 0, perimeter = 0;
    EXPECT_EQ(regions[0]->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-9);
    EXPECT_EQ(regions[0]->getPerimeter(perimeter), Acad::eOk);
    EXPECT_NEAR(perimeter, row.perimeter, 1e-9);
    AcGeVector3d normal;
    EXPECT_EQ(regions[0]->getNormal(normal), Acad::eOk);
    EXPECT_TRUE(normal.isParallelTo(row.normal)) << normal.x << "," << normal.y << "," << normal.z;
  }
}

TEST(DbRegion, OneRegionPerLoop) {
  Curves c;
  c.emplace_back(square(1));
  c.emplace_back(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1.0));
  std::vector<std::unique_ptr<AcDbRegion>> regions;
  ASSERT_EQ(make(c, regions), Acad::eOk);
  ASSERT_EQ(regions.size(), 2u);
  double a0 = 0, a1 = 0;
  regions[0]->getArea(a0);
  regions[1]->getArea(a1);
  EXPECT_NEAR(a0, 1.0, 1e-12);
  EXPECT_NEAR(a1, kPi, 1e-9);
}

TEST(DbRegion, CurvesThatMakeNoRegionAreRefusedAndNothingIsMade) {
  struct Row {
    const char* name;
    std::function<Curves()> curves;
    Acad::ErrorStatus status;
  };
  const Row rows[] = {
      {"open polyline alone", [] { Curves c; c.emplace_back(square(1, false)); return c; },
       Acad::eGeneralModelingFailure},
      {"chain with a gap",
       [] {
         Curves c;
         c.emplace_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
         c.emplace_back(new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)));
         c.emplace_back(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(0, 0.001, 0)));
         return c;
       },
       Acad::eGeneralModelingFailure},
      {"self-crossing bow tie",
       [] {
         auto* p = new AcDbPolyline();
         p->addVertexAt(0, AcGePoint2d(0, 0));
         p->addVertexAt(1, AcGePoint2d(1, 1));
         p->addVertexAt(2, AcGePoint2d(1, 0));
         p->addVertexAt(3, AcGePoint2d(0, 1));
         p->setClosed(true);
         Curves c;
         c.emplace_back(p);
         return c;
       },
       Acad::eGeneralModelingFailure},
      {"lines in no plane",
       [] {
         Curves c;
         c.emplace_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
         c.emplace_back(new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)));
         c.emplace_back(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 1)));
         c.emplace_back(new AcDbLine(AcGePoint3d(0, 1, 1), AcGePoint3d(0, 0, 0)));
         return c;
       },
       Acad::eNonCoplanarGeometry},
      {"a square and a circle in another plane",
       [] {
         Curves c;
         c.emplace_back(square(1));
         c.emplace_back(new AcDbCircle(AcGePoint3d(0, 0, 5), AcGeVector3d::kZAxis, 1.0));
         return c;
       },
       Acad::eNonCoplanarGeometry},
      {"an ellipse", [] {
         Curves c;
         c.emplace_back(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5));
         return c;
       },
       Acad::eInvalidInput},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    EXPECT_EQ(make(row.curves(), regions), row.status);
    EXPECT_TRUE(regions.empty());
  }
}

TEST(DbRegion, BodiesItCannotEvaluateFailEveryMeasure) {
  AcDbRegion empty;
  AcDbRegion unreadable;
  unreadable.standinSetModelerData("400 0 1 0\nbody $-1 -1 $-1 $1 $-1 $2 #");
  struct Row {
    const char* name;
    const AcDbRegion* region;
    Acad::ErrorStatus status;
  };
  const Row rows[] = {
      {"empty region", &empty, Acad::eDegenerateGeometry},
      {"modeller data the stand-in cannot read", &unreadable, Acad::eNotImplementedYet},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double area = kSentinel, perimeter = kSentinel;
    EXPECT_EQ(row.region->getArea(area), row.status);
    EXPECT_EQ(row.region->getPerimeter(perimeter), row.status);
    EXPECT_EQ(area, kSentinel);
    EXPECT_EQ(perimeter, kSentinel);
    AcDbExtents extents;
    EXPECT_EQ(row.region->getGeomExtents(extents), Acad::eInvalidExtents);
  }
}

TEST(DbRegion, TransformsBySimilaritiesOnly) {
  Curves c;
  c.emplace_back(square(2));
  std::vector<std::unique_ptr<AcDbRegion>> regions;
  ASSERT_EQ(make(c, regions), Acad::eOk);
  AcDbRegion& region = *regions[0];
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 3.0;
  EXPECT_EQ(region.transformBy(stretch), Acad::eInvalidInput);
  double area = 0;
  region.getArea(area);
  EXPECT_NEAR(area, 4.0, 1e-12) << "unchanged after a refused transform";

  const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 7)) *
                            AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis) * AcGeMatrix3d::scaling(3.0);
  ASSERT_EQ(region.transformBy(move), Acad::eOk);
  double perimeter = 0;
  region.getArea(area);
  region.getPerimeter(perimeter);
  EXPECT_NEAR(area, 36.0, 1e-9);
  EXPECT_NEAR(perimeter, 24.0, 1e-9);
  AcDbExtents extents;
  ASSERT_EQ(region.getGeomExtents(extents), Acad::eOk);
  EXPECT_NEAR(extents.minPoint().z, 7.0, 1e-9);
  EXPECT_NEAR(extents.maxPoint().z, 13.0, 1e-9);
  AcGeVector3d normal;
  region.getNormal(normal);
  EXPECT_TRUE(normal.isParallelTo(AcGeVector3d::kYAxis));
}

TEST(DbRegion, SubtractingAnInnerRegionCutsAHole) {
  Curves c;
  c.emplace_back(square(10));
  c.emplace_back(new AcDbCircle(AcGePoint3d(5, 5, 0), -AcGeVector3d::kZAxis, 2.0));
  c.emplace_back(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d::kZAxis, 1.0));
  std::vector<std::unique_ptr<AcDbRegion>> regions;
  ASSERT_EQ(make(c, regions), Acad::eOk);
  AcDbRegion& plate = *regions[0];
  EXPECT_EQ(plate.booleanOper(AcDb::kBoolUnite, regions[2].get()), Acad::eNotImplementedYet);
  EXPECT_EQ(plate.booleanOper(AcDb::kBoolSubtract, regions[2].get()), Acad::eNotImplementedYet)
      << "a region outside is no hole";
  ASSERT_EQ(plate.booleanOper(AcDb::kBoolSubtract, regions[1].get()), Acad::eOk);
  double area = 0, perimeter = 0;
  plate.getArea(area);
  plate.getPerimeter(perimeter);
  EXPECT_NEAR(area, 100.0 - 4 * kPi, 1e-9);
  EXPECT_NEAR(perimeter, 40.0 + 4 * kPi, 1e-9);
  EXPECT_TRUE(regions[1]->isNull()) << "the tool is emptied";
  double outside = 0;
  EXPECT_EQ(regions[2]->getArea(outside), Acad::eOk) << "a refused tool is unchanged";
}

TEST(DbRegion, BuilderMakesRegionsFromOutlines) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.region({{0, 0}, {4, 0, 1}, {4, 2}, {0, 2}});
  AcDbRegion* region = nullptr;
  ASSERT_EQ(acdbOpenObject(region, id, AcDb::kForRead), Acad::eOk);
  double area = 0;
  EXPECT_EQ(region->getArea(area), Acad::eOk);
  // A rectangle 4 x 2 with a half disc of radius 1 bulging out on the right.
  EXPECT_NEAR(area, 8.0 + kPi / 2, 1e-9);
  region->close();
}

}  // namespace
