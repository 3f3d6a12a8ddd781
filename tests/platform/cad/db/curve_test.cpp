// Curves: lengths, areas, parameters, planarity, widths and vertices.
#include "cad/db/entities/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/db/database.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/tables/block_table.h"

namespace {

constexpr double kPi = std::numbers::pi;

AcDbObjectId append(AcDbDatabase& db, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
  space->close();
  entity->close();
  return id;
}

double length_of(const AcDbCurve& curve) {
  double end = 0.0, length = -1.0;
  EXPECT_EQ(curve.getEndParam(end), Acad::eOk);
  EXPECT_EQ(curve.getDistAtParam(end, length), Acad::eOk);
  return length;
}

TEST(DbCurve, LinesCirclesAndArcsMeasureExactly) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  EXPECT_NEAR(length_of(line), 5.0, 1e-12);
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(line.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kLinear);

  AcDbCircle circle(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis, 2.0);
  EXPECT_NEAR(length_of(circle), 4.0 * kPi, 1e-9);
  double area = 0.0;
  EXPECT_EQ(circle.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 4.0 * kPi, 1e-9);
  ASSERT_EQ(circle.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  EXPECT_NEAR(plane.pointOnPlane().z, 2.0, 1e-12);

  // 350 to 10 degrees sweeps 20 degrees; the arc is not a circle.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 10.0, 350.0 * kPi / 180.0, 10.0 * kPi / 180.0);
  EXPECT_NEAR(arc.totalAngle(), 20.0 * kPi / 180.0, 1e-12);
  EXPECT_NEAR(length_of(arc), 10.0 * 20.0 * kPi / 180.0, 1e-9);
  EXPECT_FALSE(arc.isKindOf(AcDbCircle::desc()));
  AcGePoint3d start;
  ASSERT_EQ(arc.getStartPoint(start), Acad::eOk);
  EXPECT_NEAR(start.x, 10.0 * std::cos(-10.0 * kPi / 180.0), 1e-9);
  EXPECT_NEAR(start.y, 10.0 * std::sin(-10.0 * kPi / 180.0), 1e-9);
  double param = 0.0;
  EXPECT_EQ(arc.getParamAtDist(1e9, param), Acad::eInvalidInput);
}

struct PolylineRow {
  const char* name;
  bool closed;
  double bulge;  // of every vertex
  double length;
  double area;
};

// A unit square (0,0) (1,0) (1,1) (0,1).
constexpr PolylineRow kSquareRows[] = {
    {"closed square", true, 0.0, 4.0, 1.0},
    // Open: three sides; the area closes with the chord back to the start.
    {"open square", false, 0.0, 3.0, 1.0},
    // Bulge 1 is a half circle of radius 0.5 on each side, to the right of
    // the direction of travel: outward on this counter-clockwise square.
    {"closed square bulged out", true, 1.0, 4.0 * kPi / 2.0, 1.0 + 4.0 * kPi / 8.0},
    {"closed square bulged in", true, -1.0, 4.0 * kPi / 2.0, 4.0 * kPi / 8.0 - 1.0},
};

TEST(DbPolyline, LengthAndAreaWithArcSegments) {
  for (const PolylineRow& row : kSquareRows) {
    SCOPED_TRACE(row.name);
    AcDbPolyline pline;
    const AcGePoint2d corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned int i = 0; i < 4; ++i) ASSERT_EQ(pline.addVertexAt(i, corners[i], row.bulge), Acad::eOk);
    pline.setClosed(row.closed);
    EXPECT_NEAR(length_of(pline), row.length, 1e-9);
    double area = 0.0;
    ASSERT_EQ(pline.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-9);
    double start = -1.0, end = -1.0;
    pline.getStartParam(start);
    pline.getEndParam(end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, row.closed ? 4.0 : 3.0);
  }
}

TEST(DbPolyline, ConstantWidthFailsWhenWidthsVary) {
  AcDbPolyline pline;
  pline.addVertexAt(0, AcGePoint2d(0, 0));
  pline.addVertexAt(1, AcGePoint2d(1, 0));
  double width = -1.0;
  EXPECT_EQ(pline.getConstantWidth(width), Acad::eOk);
  EXPECT_EQ(width, 0.0);
  pline.setConstantWidth(0.5);
  EXPECT_EQ(pline.getConstantWidth(width), Acad::eOk);
  EXPECT_EQ(width, 0.5);
  pline.setWidthsAt(0, 0.5, 1.0);
  width = -1.0;
  EXPECT_EQ(pline.getConstantWidth(width), Acad::eNotApplicable);
  EXPECT_EQ(width, -1.0);
}

TEST(Db2dPolyline, IteratorSkipsErasedVerticesAndMeasuresTheRest) {
  AcDbDatabase db;
  auto* pline = new AcDb2dPolyline();
  const AcGePoint3d points[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
  for (const AcGePoint3d& p : points) ASSERT_EQ(pline->appendVertex(new AcDb2dVertex(p, 0.0, 1.0, 1.0)), Acad::eOk);
  const AcDbObjectId id = append(db, pline);

  AcDb2dPolyline* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* it = opened->vertexIterator();
  ASSERT_NE(it, nullptr);
  int count = 0;
  AcDbObjectId second;
  for (it->start(); !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(acdbOpenObject(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(v->startWidth(), 1.0);
    v->close();
    if (++count == 2) second = it->objectId();
  }
  delete it;
  EXPECT_EQ(count, 4);
  EXPECT_NEAR(length_of(*opened), 15.0, 1e-9);
  opened->close();

  AcDbObject* vertex = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(vertex, second, AcDb::kForWrite), Acad::eOk);
  vertex->erase();
  vertex->close();

  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  it = opened->vertexIterator();
  count = 0;
  for (it->start(); !it->done(); it->step()) {
    EXPECT_NE(it->objectId(), second);
    ++count;
  }
  delete it;
  EXPECT_EQ(count, 3);
  // (0,0) to (5,5) to (0,5).
  EXPECT_NEAR(length_of(*opened), 5.0 * std::sqrt(2.0) + 5.0, 1e-9);
  opened->close();
}

TEST(DbEntList, DataListHasMarkersInClassOrder) {
  AcDbDatabase db;
  standin::setCurrentDatabase(&db);
  const AcDbObjectId id = append(db, new AcDbArc(AcGePoint3d(1, 2, 0), 3.0, 0.0, kPi / 2.0));
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  resbuf* data = acdbEntGet(name);
  ASSERT_NE(data, nullptr);
  std::vector<int> codes;
  std::vector<std::string> markers;
  for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext) {
    codes.push_back(rb->restype);
    if (rb->restype == 100) markers.push_back(rb->resval.rstring);
    if (rb->restype == 0) {
      EXPECT_STREQ(rb->resval.rstring, "ARC");
    }
    if (rb->restype == 51) {
      EXPECT_NEAR(rb->resval.rreal, 90.0, 1e-12);
    }
    if (rb->restype == 8) {
      EXPECT_STREQ(rb->resval.rstring, "0");
    }
  }
  acutRelRb(data);
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[0], -1);
  EXPECT_EQ(codes[1], 0);
  EXPECT_EQ(codes[2], 5);
  EXPECT_EQ(codes[3], 330);
  EXPECT_EQ(markers, (std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}));

  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_EQ(last[0], name[0]);
  // An entity made from a list without markers, then erased.
  const double from[3] = {0, 0, 0}, to[3] = {4, 0, 0};
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "Walls", 10, from, 11, to, 0);
  ASSERT_EQ(acdbEntMake(list), RTNORM);
  acutRelRb(list);
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_NE(last[0], name[0]);
  AcDbLine* line = nullptr;
  AcDbObjectId lineId;
  ASSERT_EQ(acdbGetObjectId(lineId, last), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
  ACHAR* layer = line->layer();
  EXPECT_STREQ(layer, "Walls");
  acutDelString(layer);
  EXPECT_NEAR(line->endPoint().x, 4.0, 1e-12);
  line->close();
  ASSERT_EQ(acdbEntDel(last), RTNORM);
  EXPECT_EQ(acdbEntGet(last), nullptr);
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_EQ(last[0], name[0]);
  resbuf* unknown = acutBuildList(RTDXF0, "NOSUCHTHING", 0);
  EXPECT_EQ(acdbEntMake(unknown), RTERROR);
  acutRelRb(unknown);
  standin::setCurrentDatabase(nullptr);
}

}  // namespace
