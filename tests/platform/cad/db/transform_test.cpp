// Moving, turning, mirroring and scaling the entities whose geometry lives
// in sub-objects or loops: old-style polylines, hatches and dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "cad/support/drawing_builder.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/hatch.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/ge/circ_arc2d.h"
#include "cad/ge/ellip_arc2d.h"
#include "cad/ge/line_seg2d.h"

namespace {

constexpr double kPi = std::numbers::pi;

const AcGeMatrix3d kTurnAndDouble =
    AcGeMatrix3d::translation({3, -1, 2}) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) *
    AcGeMatrix3d::scaling(2.0);
const AcGeMatrix3d kMirrorInY = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis));
const AcGeMatrix3d kTipOver = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis);

AcGeMatrix3d stretch() {
  AcGeMatrix3d m;
  m.entry[0][0] = 3.0;
  return m;
}

double length_of(const AcDbCurve& curve) {
  double end = 0.0, length = -1.0;
  EXPECT_EQ(curve.getEndParam(end), Acad::eOk);
  EXPECT_EQ(curve.getDistAtParam(end, length), Acad::eOk);
  return length;
}

TEST(Db2dPolylineTransform, VerticesMoveWithTheirArcsAndWidths) {
  struct Row {
    const char* name;
    AcGeMatrix3d xform;
    double lengthScale;
    AcGePoint3d arcMiddle;  // the half circle's middle, at parameter 0.5
  };
  const Row rows[] = {
      {"turned, doubled and moved", kTurnAndDouble, 2.0, {5, 1, 2}},
      {"mirrored: the arc turns the other way", kMirrorInY, 1.0, {1, 1, 0}},
      {"tipped out of its plane", kTipOver, 1.0, {1, 0, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    standin::DrawingBuilder b;
    // A half disc below the X axis: the arc from (0,0) to (2,0) runs
    // counter-clockwise through (1,-1).
    const AcDbObjectId id = b.polyline2d({{0, 0, 1, 0.5, 0.5}, {2, 0, 0, 0.5, 0.5}}, true);
    AcDb2dPolyline* pline = nullptr;
    ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForWrite), Acad::eOk);
    const double before = length_of(*pline);
    ASSERT_EQ(pline->transformBy(row.xform), Acad::eOk);
    EXPECT_NEAR(length_of(*pline), before * row.lengthScale, 1e-9);
    AcGePoint3d middle;
    ASSERT_EQ(pline->getPointAtParam(0.5, middle), Acad::eOk);
    EXPECT_TRUE(middle.isEqualTo(row.arcMiddle)) << middle.x << "," << middle.y << "," << middle.z;
    double area = 0.0;
    EXPECT_EQ(pline->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kPi / 2 * row.lengthScale * row.lengthScale, 1e-9);
    AcDbObjectIterator* it = pline->vertexIterator();
    AcDb2dVertex* vertex = nullptr;
    ASSERT_EQ(pline->openVertex(vertex, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(vertex->startWidth(), 0.5 * row.lengthScale);
    vertex->close();
    delete it;
    pline->close();
  }
}

TEST(Db2dPolylineTransform, RefusedTransformsChangeNothing) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.polyline2d({{0, 0}, {4, 0}, {4, 3}});
  AcDb2dPolyline* pline = nullptr;
  ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pline->transformBy(stretch()), Acad::eInvalidInput);
  // A vertex a reader holds cannot move.
  AcDbObjectIterator* it = pline->vertexIterator();
  it->step();
  AcDb2dVertex* held = nullptr;
  ASSERT_EQ(pline->openVertex(held, it->objectId(), AcDb::kForRead), Acad::eOk);
  delete it;
  EXPECT_NE(pline->transformBy(kTurnAndDouble), Acad::eOk);
  held->close();
  EXPECT_NEAR(length_of(*pline), 7.0, 1e-12);
  AcGePoint3d start;
  ASSERT_EQ(pline->getStartPoint(start), Acad::eOk);
  EXPECT_TRUE(start.isEqualTo(AcGePoint3d::kOrigin));
  pline->close();
}

TEST(Db3dPolylineTransform, TakesAnyNonSingularTransform) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.polyline3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
  AcDb3dPolyline* pline = nullptr;
  ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pline->transformBy(stretch()), Acad::eOk);
  EXPECT_NEAR(length_of(*pline), 3.0 + std::sqrt(2.0), 1e-12);
  AcGeMatrix3d flat;
  flat.entry[2][2] = 0.0;
  EXPECT_EQ(pline->transformBy(flat), Acad::eInvalidInput);
  EXPECT_NEAR(length_of(*pline), 3.0 + std::sqrt(2.0), 1e-12);
  pline->close();
}

TEST(DbHatchTransform, LoopsOfEveryEdgeKindKeepTheirArea) {
  struct Row {
    const char* name;
    AcGeMatrix3d xform;
    double areaScale;
  };
  const Row rows[] = {
      {"turned, doubled and moved", kTurnAndDouble, 4.0},
      {"mirrored", kMirrorInY, 1.0},
      {"tipped out of its plane", kTipOver, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
    // Holes in a large square: pie slices of a clockwise arc and of an
    // elliptical arc (lopsided, so that an arc turned the wrong way shows),
    // and a bulged polyline loop.
    AcGePoint2dArray square;
    for (const AcGePoint2d& p : {AcGePoint2d(-20, -20), AcGePoint2d(20, -20), AcGePoint2d(20, 20), AcGePoint2d(-20, 20)})
      square.append(p);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, square, AcGeDoubleArray()), Acad::eOk);
    AcGeCircArc2d arc({0, 0}, 2.0, 0.0, kPi / 2, AcGeVector2d::kXAxis, Adesk::kTrue);
    AcGeLineSeg2d in(arc.endPoint(), {0, 0}), out({0, 0}, arc.startPoint());
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    for (AcGeCurve2d* c : std::initializer_list<AcGeCurve2d*>{&arc, &in, &out}) edges.append(c);
    for (int t : {AcDbHatch::kCirArc, AcDbHatch::kLine, AcDbHatch::kLine}) types.append(t);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, edges, types), Acad::eOk);
    AcGeEllipArc2d quarter({10, 0}, AcGeVector2d(1, 0), AcGeVector2d(0, 1), 3.0, 1.0, 0.0, kPi / 2);
    AcGeLineSeg2d down(quarter.endPoint(), {10, 0}), back({10, 0}, quarter.startPoint());
    edges[0] = &quarter;
    edges[1] = &down;
    edges[2] = &back;
    types[0] = AcDbHatch::kEllArc;
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, edges, types), Acad::eOk);
    AcGePoint2dArray disc;
    disc.append(AcGePoint2d(-10, 0));
    disc.append(AcGePoint2d(-8, 0));
    AcGeDoubleArray bulges;
    bulges.append(1.0);
    bulges.append(1.0);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, disc, bulges), Acad::eOk);
    const double expected = 1600.0 - kPi - 0.75 * kPi - kPi;
    double area = 0.0;
    ASSERT_EQ(hatch.getArea(area), Acad::eOk);
    ASSERT_NEAR(area, expected, 1e-9);

    ASSERT_EQ(hatch.transformBy(row.xform), Acad::eOk);
    ASSERT_EQ(hatch.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, expected * row.areaScale, 1e-7);
    // Every loop still runs end to end: an arc turned the wrong way would
    // leave a gap.
    for (int i = 0; i < hatch.numLoops(); ++i) {
      SCOPED_TRACE(i);
      Adesk::Int32 type = 0;
      AcGeVoidPointerArray curves;
      AcGeIntArray curveTypes;
      ASSERT_EQ(hatch.getLoopAt(i, type, curves, curveTypes), Acad::eOk);
      for (int k = 0; k < curves.length(); ++k) {
        const auto* a = static_cast<const AcGeCurve2d*>(curves[k]);
        const auto* b = static_cast<const AcGeCurve2d*>(curves[(k + 1) % curves.length()]);
        EXPECT_LT(a->endPoint().distanceTo(b->startPoint()), 1e-9) << "after edge " << k;
      }
      for (void* c : curves) delete static_cast<AcGeCurve2d*>(c);
    }
    AcGePlane plane;
    AcDb::Planarity planarity;
    ASSERT_EQ(hatch.getPlane(plane, planarity), Acad::eOk);
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    normal.transformBy(row.xform);
    EXPECT_TRUE(plane.normal().isParallelTo(normal));
    EXPECT_EQ(hatch.transformBy(stretch()), Acad::eInvalidInput);
  }
}

TEST(DbDimensionTransform, MeasurementsFollowTheirPoints) {
  struct Row {
    const char* name;
    std::function<AcDbDimension*()> make;
    double scale;  // of the measurement under kTurnAndDouble
  };
  const Row rows[] = {
      {"aligned", [] { return new AcDbAlignedDimension({0, 0, 0}, {3, 4, 0}, {0, 5, 0}); }, 2.0},
      // A horizontal dimension turned a quarter measures vertically.
      {"rotated", [] { return new AcDbRotatedDimension(0.0, {0, 0, 0}, {3, 4, 0}, {0, 5, 0}); }, 2.0},
      {"radial", [] { return new AcDbRadialDimension({1, 1, 0}, {4, 5, 0}, 0.0); }, 2.0},
      {"three-point angular, reflex",
       [] { return new AcDb3PointAngularDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}); }, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDimension> dim(row.make());
    double before = 0.0, after = 0.0;
    ASSERT_EQ(dim->measurement(before), Acad::eOk);
    ASSERT_EQ(dim->transformBy(kTurnAndDouble), Acad::eOk);
    ASSERT_EQ(dim->measurement(after), Acad::eOk);
    EXPECT_NEAR(after, before * row.scale, 1e-12);
    EXPECT_EQ(dim->transformBy(stretch()), Acad::eInvalidInput);
  }
  AcDbOrdinateDimension ordinate(true, {7, 3, 0}, {7, 6, 0});
  EXPECT_EQ(ordinate.transformBy(kTurnAndDouble), Acad::eNotImplementedYet);
  ASSERT_EQ(ordinate.transformBy(AcGeMatrix3d::translation({1, 0, 0}) * AcGeMatrix3d::scaling(2.0)), Acad::eOk);
  double value = 0.0;
  ASSERT_EQ(ordinate.measurement(value), Acad::eOk);
  EXPECT_NEAR(value, 14.0, 1e-12);
}

}  // namespace
