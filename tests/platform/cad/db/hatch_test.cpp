// Hatches: polyline and edge loops as a program reads them back, loop
// types, and the hatched area with holes.
#include "cad/db/entities/hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/ge/circ_arc2d.h"
#include "cad/ge/ellip_arc2d.h"
#include "cad/ge/knot_vector.h"
#include "cad/ge/line_seg2d.h"
#include "cad/ge/nurb_curve2d.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Curves = std::vector<std::unique_ptr<AcGeCurve2d>>;

// Appends an edge loop of the curves with their edge types.
Acad::ErrorStatus append_edges(AcDbHatch& hatch, Adesk::Int32 type, const Curves& curves,
                               const std::vector<int>& types) {
  AcGeVoidPointerArray edges;
  AcGeIntArray edgeTypes;
  for (const auto& c : curves) edges.append(c.get());
  for (int t : types) edgeTypes.append(t);
  return hatch.appendLoop(type, edges, edgeTypes);
}

Acad::ErrorStatus append_polygon(AcDbHatch& hatch, Adesk::Int32 type, std::initializer_list<AcGePoint2d> points,
                                 std::initializer_list<double> bulges = {}) {
  AcGePoint2dArray vertices;
  AcGeDoubleArray values;
  for (const AcGePoint2d& p : points) vertices.append(p);
  for (double b : bulges) values.append(b);
  return hatch.appendLoop(type, vertices, values);
}

// A quadratic spline from (0,0) to (2,0) pulled up by (1,2): its highest
// point is (1,1).
AcGeNurbCurve2d* parabola() {
  AcGePoint2dArray points;
  points.append(AcGePoint2d(0, 0));
  points.append(AcGePoint2d(1, 2));
  points.append(AcGePoint2d(2, 0));
  const double knots[] = {0, 0, 0, 1, 1, 1};
  return new AcGeNurbCurve2d(2, AcGeKnotVector(6, knots), points);
}

struct AreaRow {
  const char* name;
  std::function<void(AcDbHatch&)> build;
  double area;
};

const AreaRow kAreaRows[] = {
    {"polyline loop of two half arcs", [](AcDbHatch& h) {
       EXPECT_EQ(append_polygon(h, AcDbHatch::kExternal, {{0, 0}, {2, 0}}, {1, 1}), Acad::eOk);
     }, kPi},
    {"square with a square hole", [](AcDbHatch& h) {
       EXPECT_EQ(append_polygon(h, AcDbHatch::kExternal, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Acad::eOk);
       EXPECT_EQ(append_polygon(h, AcDbHatch::kDefault, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}), Acad::eOk);
     }, 96.0},
    {"lone loop counts whatever its type", [](AcDbHatch& h) {
       EXPECT_EQ(append_polygon(h, AcDbHatch::kDefault, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}), Acad::eOk);
     }, 9.0},
    {"edge loop of lines", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(new AcGeLineSeg2d({0, 0}, {4, 0}));
       c.emplace_back(new AcGeLineSeg2d({4, 0}, {0, 3}));
       c.emplace_back(new AcGeLineSeg2d({0, 3}, {0, 0}));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kLine, AcDbHatch::kLine, AcDbHatch::kLine}),
                 Acad::eOk);
     }, 6.0},
    {"line and counter-clockwise arc", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(new AcGeCircArc2d({0, 0}, 2.0, 0.0, kPi));
       c.emplace_back(new AcGeLineSeg2d({-2, 0}, {2, 0}));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kCirArc, AcDbHatch::kLine}), Acad::eOk);
     }, 2 * kPi},
    {"clockwise arc closed by its chord", [](AcDbHatch& h) {
       auto* arc = new AcGeCircArc2d({0, 0}, 2.0, 0.0, kPi, AcGeVector2d::kXAxis, Adesk::kTrue);
       Curves c;
       c.emplace_back(arc);
       c.emplace_back(new AcGeLineSeg2d(arc->endPoint(), arc->startPoint()));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kCirArc, AcDbHatch::kLine}), Acad::eOk);
     }, 2 * kPi},
    {"full ellipse", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(new AcGeEllipArc2d({1, 1}, AcGeVector2d(1, 1), AcGeVector2d(-1, 1), 3.0, 1.0));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kEllArc}), Acad::eOk);
     }, 3 * kPi},
    {"spline closed by a line: a parabolic segment", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(parabola());
       c.emplace_back(new AcGeLineSeg2d({2, 0}, {0, 0}));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kSpline, AcDbHatch::kLine}), Acad::eOk);
     }, 4.0 / 3.0},
    // The spline is the loop's last edge: the 97 after it is the loop's
    // source count, not fit data.
    {"line closed by a spline", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(new AcGeLineSeg2d({2, 0}, {0, 0}));
       c.emplace_back(parabola());
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal, c, {AcDbHatch::kLine, AcDbHatch::kSpline}), Acad::eOk);
     }, 4.0 / 3.0},
    {"edge circle around a polyline hole", [](AcDbHatch& h) {
       Curves c;
       c.emplace_back(new AcGeCircArc2d({0, 0}, 2.0));
       EXPECT_EQ(append_edges(h, AcDbHatch::kExternal | AcDbHatch::kOutermost, c, {AcDbHatch::kCirArc}), Acad::eOk);
       EXPECT_EQ(append_polygon(h, AcDbHatch::kDefault, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}), Acad::eOk);
     }, 4 * kPi - 4},
};

TEST(DbHatch, AreaAddsExternalLoopsAndSubtractsTheOthers) {
  for (const AreaRow& row : kAreaRows) {
    SCOPED_TRACE(row.name);
    AcDbHatch hatch;
    row.build(hatch);
    double area = -1.0;
    ASSERT_EQ(hatch.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-9);
  }
}

TEST(DbHatch, LoopsReadBackInBothForms) {
  AcDbHatch hatch;
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
  EXPECT_STREQ(hatch.patternName(), "ANSI31");
  EXPECT_FALSE(hatch.isSolidFill());
  ASSERT_EQ(append_polygon(hatch, AcDbHatch::kExternal | AcDbHatch::kDerived, {{0, 0}, {4, 0}, {4, 4}}, {0, 0.5, 0}),
            Acad::eOk);
  Curves edges;
  edges.emplace_back(new AcGeLineSeg2d({1, 1}, {2, 1}));
  edges.emplace_back(new AcGeCircArc2d({2, 1.5}, 0.5, -kPi / 2, kPi / 2));
  edges.emplace_back(parabola());
  ASSERT_EQ(hatch.numLoops(), 1);
  // The spline does not end where the loop starts: refused, nothing added.
  EXPECT_EQ(append_edges(hatch, AcDbHatch::kTextbox, edges, {AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kSpline}),
            Acad::eInvalidInput);
  edges.pop_back();
  edges.emplace_back(new AcGeLineSeg2d({2, 2}, {1, 1}));
  EXPECT_EQ(append_edges(hatch, AcDbHatch::kTextbox, edges, {AcDbHatch::kLine, AcDbHatch::kLine, AcDbHatch::kLine}),
            Acad::eInvalidInput)
      << "an arc given as a line";
  ASSERT_EQ(append_edges(hatch, AcDbHatch::kTextbox, edges, {AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kLine}),
            Acad::eOk);
  ASSERT_EQ(hatch.numLoops(), 2);
  EXPECT_EQ(hatch.loopTypeAt(0), AcDbHatch::kExternal | AcDbHatch::kDerived | AcDbHatch::kPolyline);
  EXPECT_EQ(hatch.loopTypeAt(1), AcDbHatch::kTextbox);
  EXPECT_EQ(hatch.loopTypeAt(2), 0);

  // The polyline loop as vertices and bulges.
  Adesk::Int32 type = -1;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  ASSERT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Acad::eOk);
  ASSERT_EQ(vertices.length(), 3);
  ASSERT_EQ(bulges.length(), 3);
  EXPECT_EQ(bulges[1], 0.5);
  // ... and as curves: two lines and the arc between.
  AcGeVoidPointerArray curves;
  AcGeIntArray types;
  ASSERT_EQ(hatch.getLoopAt(0, type, curves, types), Acad::eOk);
  ASSERT_EQ(types.length(), 3);
  EXPECT_EQ(types[1], AcDbHatch::kCirArc);
  auto* arc = static_cast<AcGeCurve2d*>(curves[1]);
  EXPECT_TRUE(arc->startPoint().isEqualTo(AcGePoint2d(4, 0)));
  EXPECT_TRUE(arc->endPoint().isEqualTo(AcGePoint2d(4, 4)));
  for (void* c : curves) delete static_cast<AcGeCurve2d*>(c);

  // The edge loop gives new curves the caller deletes, in order.
  curves.setLogicalLength(0);
  types.setLogicalLength(0);
  ASSERT_EQ(hatch.getLoopAt(1, type, curves, types), Acad::eOk);
  EXPECT_EQ(type, AcDbHatch::kTextbox);
  ASSERT_EQ(curves.length(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* curve = static_cast<AcGeCurve2d*>(curves[i]);
    EXPECT_NE(curve, edges[i].get());
    EXPECT_EQ(curve->type(), edges[i]->type());
    EXPECT_TRUE(curve->startPoint().isEqualTo(edges[i]->startPoint()));
    EXPECT_TRUE(curve->endPoint().isEqualTo(edges[i]->endPoint()));
    delete curve;
  }
  // An edge loop has no vertex form; a bad index touches nothing.
  vertices.setLogicalLength(0);
  EXPECT_EQ(hatch.getLoopAt(1, type, vertices, bulges), Acad::eInvalidInput);
  type = 77;
  EXPECT_EQ(hatch.getLoopAt(2, type, vertices, bulges), Acad::eInvalidIndex);
  EXPECT_EQ(type, 77);
  EXPECT_TRUE(vertices.isEmpty());
}

// The entity's data list through acdbEntMake: the copy made last.
AcDbObjectId remake(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return {};
  standin::UniqueResbuf list(acdbEntGet(name));
  if (acdbEntMake(list.get()) != RTNORM) return {};
  ads_name last;
  AcDbObjectId copy;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(copy, last) != Acad::eOk) return {};
  return copy;
}

TEST(DbHatch, DataListsMakeTheSameHatchAgain) {
  standin::DrawingBuilder b;
  for (const AreaRow& row : kAreaRows) {
    SCOPED_TRACE(row.name);
    auto* hatch = new AcDbHatch();
    ASSERT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
    ASSERT_EQ(hatch->setPatternScale(2.5), Acad::eOk);
    row.build(*hatch);
    const AcDbObjectId id = b.add(hatch);
    const AcDbObjectId copyId = remake(id);
    ASSERT_FALSE(copyId.isNull());
    ASSERT_NE(copyId, id);
    AcDbHatch* copy = nullptr;
    ASSERT_EQ(acdbOpenObject(copy, copyId, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(copy->patternName(), "ANSI31");
    EXPECT_EQ(copy->patternScale(), 2.5);
    AcDbHatch* original = nullptr;
    ASSERT_EQ(acdbOpenObject(original, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(copy->numLoops(), original->numLoops());
    for (int i = 0; i < copy->numLoops(); ++i) EXPECT_EQ(copy->loopTypeAt(i), original->loopTypeAt(i));
    original->close();
    double area = -1.0;
    ASSERT_EQ(copy->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, row.area, 1e-9);
    copy->close();
  }
}

TEST(DbHatch, MalformedDataListsMakeNothing) {
  standin::DrawingBuilder b;
  const double origin[3] = {0, 0, 0}, a[3] = {0, 0, 0}, c[3] = {1, 0, 0}, d[3] = {0, 1, 0};
  struct Row {
    const char* name;
    resbuf* list;
  };
  const Row rows[] = {
      {"more loops than groups",
       acutBuildList(RTDXF0, "HATCH", 10, origin, 2, "SOLID", 70, 1, 91, 1000000, 92, 2, 0)},
      {"a polyline loop with one vertex",
       acutBuildList(RTDXF0, "HATCH", 10, origin, 2, "SOLID", 91, 1, 92, 2, 72, 0, 73, 1, 93, 1, 10, a, 0)},
      {"a spline edge whose knots do not fit its points",
       acutBuildList(RTDXF0, "HATCH", 10, origin, 2, "SOLID", 91, 1, 92, 1, 93, 1, 72, 4, 94, 2, 73, 0, 74, 0,
                     95, 4, 96, 3, 40, 0.0, 40, 0.0, 40, 1.0, 40, 1.0, 10, a, 10, c, 10, d, 0)},
      {"an arc edge without a radius",
       acutBuildList(RTDXF0, "HATCH", 10, origin, 2, "SOLID", 91, 1, 92, 1, 93, 1, 72, 2, 10, a, 40, 0.0, 50, 0.0,
                     51, 90.0, 73, 1, 0)},
  };
  ads_name before;
  const bool hadLast = acdbEntLast(before) == RTNORM;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.list, nullptr);
    EXPECT_EQ(acdbEntMake(row.list), RTERROR);
    acutRelRb(row.list);
  }
  ads_name after;
  EXPECT_EQ(acdbEntLast(after) == RTNORM, hadLast) << "nothing added";
}

}  // namespace
