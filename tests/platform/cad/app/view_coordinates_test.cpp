// Document views and their coordinates: the view a drawing opens with,
// viewport numbers, pixel and world points, acedTrans between the world,
// the UCS, the view and objects, and zooming and panning.
#include "cad/app/view_coordinates.h"

#include <cmath>
#include <limits>
#include <memory>

#include "cad/app/document_manager.h"
#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/db/objects/object.h"
#include "cad/db/tables/viewport_table.h"
#include "platform/cad/app/host_test_support.h"

namespace standin::testing {
namespace {

constexpr double kTolerance = 1e-9;

class ViewCoordinates : public HostTest {
 protected:
  // A document whose view is 400 x 200 pixels showing (50, 25) at its
  // centre, half a unit per pixel.
  HostDocument* OpenSized(std::unique_ptr<AcDbDatabase> database = nullptr) {
    HostDocument* doc = openDocument(std::move(database), "View.dxf");
    EXPECT_NE(doc, nullptr);
    MoveWindow(doc->frameWindow(), 0, 0, 400, 200, TRUE);
    EXPECT_EQ(ClientRectOf(doc->viewWindow()), (RECT{0, 0, 400, 200}));
    EXPECT_TRUE(doc->setView({50.0, 25.0, 100.0}));
    return doc;
  }
};

void ExpectView(const HostDocument& doc, double centerX, double centerY, double height) {
  EXPECT_NEAR(doc.view().centerX, centerX, kTolerance);
  EXPECT_NEAR(doc.view().centerY, centerY, kTolerance);
  EXPECT_NEAR(doc.view().height, height, kTolerance);
}

void SaveActiveView(AcDbDatabase& db, const AcGeVector3d& direction) {
  AcDbViewportTable* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbViewportTableRecord* active = nullptr;
  ASSERT_EQ(table->getAt("*Active", active, AcDb::kForWrite), Acad::eOk);
  table->close();
  active->setCenterPoint(AcGePoint2d(1000, 1000));
  ASSERT_EQ(active->setHeight(5.0), Acad::eOk);
  ASSERT_EQ(active->setViewDirection(direction), Acad::eOk);
  active->close();
}

// Without a saved plan view a drawing opens on its extents, from its header
// when it has them there, else from its entities, with 5% around them on
// each side; with neither, on its limits.
TEST_F(ViewCoordinates, DrawingsWithoutASavedPlanViewOpenOnTheirExtents) {
  struct Row {
    const char* name;
    bool headerExtents;  // EXTMIN (0, 0) EXTMAX (100, 50)
    bool entities;       // a line from (10, 10) to (30, 110)
    bool savedView3d;
    double centerX, centerY, tallest;  // the box's centre and the height it needs
  };
  const Row rows[] = {
      {"header extents", true, false, false, 50.0, 25.0, 50.0},
      {"entities", false, true, false, 20.0, 60.0, 100.0},
      {"the header wins over the entities", true, true, false, 50.0, 25.0, 50.0},
      {"a saved 3D view is not shown", false, true, true, 20.0, 60.0, 100.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto database = std::make_unique<AcDbDatabase>();
    if (row.headerExtents) {
      ASSERT_EQ(database->variables().setExtmin({0, 0, 0}), Acad::eOk);
      ASSERT_EQ(database->variables().setExtmax({100, 50, 0}), Acad::eOk);
    }
    if (row.entities) {
      DrawingBuilder builder(*database);
      builder.line({10, 10, 0}, {30, 110, 0});
    }
    if (row.savedView3d) SaveActiveView(*database, AcGeVector3d(1, -1, 1));
    HostDocument* doc = openDocument(std::move(database), "Extents.dxf");
    ASSERT_NE(doc, nullptr);
    // The box fits across or up the view, whichever is tighter.
    const RECT client = ClientRectOf(doc->viewWindow());
    const double width = row.headerExtents ? 100.0 : 20.0;
    const double needed = std::max(row.tallest, width * client.bottom / client.right);
    ExpectView(*doc, row.centerX, row.centerY, needed * 1.1);
    closeDocument(doc);
  }
}

TEST_F(ViewCoordinates, AnEmptyDrawingOpensOnItsLimits) {
  auto database = std::make_unique<AcDbDatabase>();
  ASSERT_EQ(database->variables().setLimmin({0, 0}), Acad::eOk);
  ASSERT_EQ(database->variables().setLimmax({420, 297}), Acad::eOk);
  HostDocument* doc = openDocument(std::move(database), "A3.dxf");
  const RECT client = ClientRectOf(doc->viewWindow());
  ExpectView(*doc, 210.0, 148.5, std::max(297.0, 420.0 * client.bottom / client.right));
}

TEST_F(ViewCoordinates, ViewportNumberIsTwoInsideTheCurrentViewOnly) {
  EXPECT_EQ(acedGetWinNum(10, 10), 0);  // no document
  OpenSized();
  struct Row {
    const char* name;
    int x, y;
    int number;
  };
  constexpr Row kRows[] = {
      {"top left pixel", 0, 0, 2},          {"bottom right pixel", 399, 199, 2},
      {"right of the view", 400, 100, 0},   {"below the view", 100, 200, 0},
      {"left of the view", -1, 100, 0},     {"above the view", 100, -1, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(acedGetWinNum(row.x, row.y), row.number);
  }
}

TEST_F(ViewCoordinates, PixelsAndWorldPointsConvertBothWays) {
  HostDocument* doc = OpenSized();
  ViewGeometry view = doc->view();
  view.targetZ = 3.0;  // points land on the target's plane
  ASSERT_TRUE(doc->setView(view));
  struct Row {
    const char* name;
    CPoint pixel;
    double x, y;
  };
  const Row kRows[] = {
      {"centre", {200, 100}, 50.0, 25.0},
      {"top left", {0, 0}, -50.0, 75.0},
      {"bottom right corner", {400, 200}, 150.0, -25.0},
      {"outside the view", {-10, 230}, -55.0, -40.0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ads_point world = {0, 0, 0};
    ASSERT_TRUE(acedCoordFromPixelToWorld(2, row.pixel, world));
    EXPECT_NEAR(world[0], row.x, kTolerance);
    EXPECT_NEAR(world[1], row.y, kTolerance);
    EXPECT_EQ(world[2], 3.0);
    CPoint back(-1, -1);
    ASSERT_TRUE(acedCoordFromWorldToPixel(2, world, back));
    EXPECT_EQ(back, row.pixel);
  }
  // A world point between pixels goes to the nearest one, whatever its Z.
  const ads_point between = {50.74, 25.2, -8.0};
  CPoint pixel;
  ASSERT_TRUE(acedCoordFromWorldToPixel(2, between, pixel));
  EXPECT_EQ(pixel, CPoint(201, 100));
}

TEST_F(ViewCoordinates, ConversionsRefuseOtherViewportsAndLeaveTheirOutputs) {
  ads_point world = {7, 7, 7};
  CPoint pixel(7, 7);
  const ads_point origin = {0, 0, 0};
  EXPECT_FALSE(acedCoordFromPixelToWorld(2, CPoint(0, 0), world));  // no document
  OpenSized();
  EXPECT_FALSE(acedCoordFromPixelToWorld(1, CPoint(0, 0), world));
  EXPECT_FALSE(acedCoordFromPixelToWorld(3, CPoint(0, 0), world));
  EXPECT_FALSE(acedCoordFromWorldToPixel(0, origin, pixel));
  const ads_point far = {1e30, 0, 0};
  EXPECT_FALSE(acedCoordFromWorldToPixel(2, far, pixel));
  EXPECT_EQ(world[0], 7);
  EXPECT_EQ(world[2], 7);
  EXPECT_EQ(pixel, CPoint(7, 7));
}

resbuf Code(short code) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = code;
  return rb;
}

resbuf Extrusion(double x, double y, double z) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = x;
  rb.resval.rpoint[1] = y;
  rb.resval.rpoint[2] = z;
  return rb;
}

resbuf Entity(AcDbObjectId id) {
  resbuf rb{};
  rb.restype = RTENAME;
  EXPECT_EQ(acdbGetAdsName(rb.resval.rlname, id), Acad::eOk);
  return rb;
}

// The UCS of these tests: origin (10, 20, 0), turned 90 degrees about Z
// (its X axis is the world's Y axis). The view's target is (3, 4, 0).
class Trans : public ViewCoordinates {
 protected:
  void SetUp() override {
    ViewCoordinates::SetUp();
    auto database = std::make_unique<AcDbDatabase>();
    DrawingVariables& vars = database->variables();
    ASSERT_EQ(vars.setUcsorg({10, 20, 0}), Acad::eOk);
    ASSERT_EQ(vars.setUcsxdir({0, 1, 0}), Acad::eOk);
    ASSERT_EQ(vars.setUcsydir({-1, 0, 0}), Acad::eOk);
    DrawingBuilder builder(*database);
    m_upsideDown = builder.circle({0, 0, 0}, 1, AcGeVector3d(0, 0, -1));
    m_line = builder.line({0, 0, 0}, {1, 1, 1});
    m_doc = OpenSized(std::move(database));
    ViewGeometry view = m_doc->view();
    view.targetX = 3;
    view.targetY = 4;
    ASSERT_TRUE(m_doc->setView(view));
  }
  AcDbObjectId m_upsideDown, m_line;
  HostDocument* m_doc = nullptr;
};

TEST_F(Trans, ConvertsPointsAndDisplacementsBetweenEverySystem) {
  const resbuf wcs = Code(0), ucs = Code(1), dcs = Code(2);
  const resbuf down = Extrusion(0, 0, -2);  // any length: only the direction counts
  const resbuf circle = Entity(m_upsideDown);
  const resbuf line = Entity(m_line);
  struct Row {
    const char* name;
    const resbuf* from;
    const resbuf* to;
    int disp;
    AcGePoint3d in, out;
  };
  const Row rows[] = {
      {"world to UCS", &wcs, &ucs, 0, {10, 21, 5}, {1, 0, 5}},
      {"UCS to world", &ucs, &wcs, 0, {1, 0, 5}, {10, 21, 5}},
      {"world to UCS, displacement", &wcs, &ucs, 1, {0, 1, 0}, {1, 0, 0}},
      {"UCS to world, displacement", &ucs, &wcs, 1, {2, 0, 0}, {0, 2, 0}},
      {"world to view", &wcs, &dcs, 0, {5, 5, 1}, {2, 1, 1}},
      {"world to view, displacement", &wcs, &dcs, 1, {5, 5, 1}, {5, 5, 1}},
      {"UCS to view", &ucs, &dcs, 0, {0, 0, 0}, {7, 16, 0}},
      {"world to an extrusion's OCS", &wcs, &down, 0, {1, 2, 3}, {-1, 2, -3}},
      {"an entity's OCS to world", &circle, &wcs, 0, {-1, 2, -3}, {1, 2, 3}},
      {"an entity's OCS to the UCS, displacement", &circle, &ucs, 1, {1, 0, 0}, {0, 1, 0}},
      {"a line's OCS is the world", &line, &wcs, 0, {1, 2, 3}, {1, 2, 3}},
      {"world to world", &wcs, &wcs, 0, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ads_point in = {row.in.x, row.in.y, row.in.z};
    ads_point out = {0, 0, 0};
    ASSERT_EQ(acedTrans(in, row.from, row.to, row.disp, out), RTNORM);
    EXPECT_NEAR(out[0], row.out.x, kTolerance);
    EXPECT_NEAR(out[1], row.out.y, kTolerance);
    EXPECT_NEAR(out[2], row.out.z, kTolerance);
  }
}

TEST_F(Trans, ConvertsInPlace) {
  const resbuf wcs = Code(0), ucs = Code(1);
  ads_point p = {10, 21, 5};
  ASSERT_EQ(acedTrans(p, &wcs, &ucs, 0, p), RTNORM);
  EXPECT_NEAR(p[0], 1, kTolerance);
  EXPECT_NEAR(p[1], 0, kTolerance);
  EXPECT_NEAR(p[2], 5, kTolerance);
}

TEST_F(Trans, RefusesSystemsItCannotConvertAndLeavesTheResult) {
  const resbuf wcs = Code(0), ucs = Code(1), dcs = Code(2);
  const resbuf psdcs = Code(3), unknown = Code(7), negative = Code(-1);
  const resbuf zero = Extrusion(0, 0, 0);
  const resbuf notFinite = Extrusion(std::numeric_limits<double>::quiet_NaN(), 0, 1);
  resbuf badName{};
  badName.restype = RTENAME;
  resbuf text{};
  text.restype = RTSTR;
  struct Row {
    const char* name;
    const resbuf* from;
    const resbuf* to;
  };
  const Row rows[] = {
      {"paper space view (not implemented)", &wcs, &psdcs},
      {"a code that names nothing", &unknown, &wcs},
      {"a negative code", &wcs, &negative},
      {"a zero extrusion", &zero, &wcs},
      {"an extrusion that is not finite", &wcs, &notFinite},
      {"a name of no entity", &badName, &wcs},
      {"a string", &text, &wcs},
      {"no from", nullptr, &wcs},
      {"no to", &wcs, nullptr},
  };
  const ads_point in = {1, 2, 3};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ads_point out = {7, 7, 7};
    EXPECT_EQ(acedTrans(in, row.from, row.to, 0, out), RTERROR);
    EXPECT_EQ(out[0], 7);
  }
  ads_point out = {7, 7, 7};
  EXPECT_EQ(acedTrans(nullptr, &wcs, &ucs, 0, out), RTERROR);
  EXPECT_EQ(acedTrans(in, &wcs, &ucs, 0, nullptr), RTERROR);

  // Without a drawing there is neither a UCS nor a view; the world stays.
  ASSERT_TRUE(closeDocument(m_doc));
  EXPECT_EQ(acedTrans(in, &wcs, &ucs, 0, out), RTERROR);
  EXPECT_EQ(acedTrans(in, &dcs, &wcs, 0, out), RTERROR);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(acedTrans(in, &wcs, &wcs, 0, out), RTNORM);
  EXPECT_EQ(out[2], 3);
}

TEST_F(ViewCoordinates, ZoomAndPanMoveTheViewOrRefuseAndLeaveIt) {
  HostDocument* doc = OpenSized();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    bool (*act)(HostDocument*);
    bool done;
    double centerX, centerY, height;
  };
  const Row rows[] = {
      {"window wider than the view", [](HostDocument* d) { return zoomWindow(d, {0, 0}, {40, 10}); }, true, 20, 5,
       20},
      {"window taller than the view", [](HostDocument* d) { return zoomWindow(d, {10, 30}, {0, 0}); }, true, 5, 15,
       30},
      {"window without width", [](HostDocument* d) { return zoomWindow(d, {5, 0}, {5, 10}); }, false, 50, 25, 100},
      {"twice as large", [](HostDocument* d) { return zoomScale(d, 2.0); }, true, 50, 25, 50},
      {"half as large", [](HostDocument* d) { return zoomScale(d, 0.5); }, true, 50, 25, 200},
      {"no scale", [](HostDocument* d) { return zoomScale(d, 0.0); }, false, 50, 25, 100},
      {"a negative scale", [](HostDocument* d) { return zoomScale(d, -2.0); }, false, 50, 25, 100},
      {"the drawing moves right and down", [](HostDocument* d) { return pan(d, 10, -5); }, true, 40, 30, 100},
      {"a pan that is not finite", [](HostDocument* d) { return pan(d, kNaN, 0); }, false, 50, 25, 100},
      {"a document the host does not hold", [](HostDocument*) { return zoomScale(nullptr, 2.0); }, false, 50, 25,
       100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(doc->setView({50.0, 25.0, 100.0}));
    EXPECT_EQ(row.act(doc), row.done);
    ExpectView(*doc, row.centerX, row.centerY, row.height);
  }
}

TEST_F(ViewCoordinates, ZoomExtentsFitsTheEntitiesAsTheyAreNow) {
  auto database = std::make_unique<AcDbDatabase>();
  // Stale header extents: the entities count.
  ASSERT_EQ(database->variables().setExtmin({-500, -500, 0}), Acad::eOk);
  ASSERT_EQ(database->variables().setExtmax({500, 500, 0}), Acad::eOk);
  DrawingBuilder builder(*database);
  builder.circle({100, 100, 0}, 10);
  HostDocument* doc = OpenSized(std::move(database));
  ASSERT_TRUE(zoomExtents(doc));
  ExpectView(*doc, 100, 100, 22);
  EXPECT_NEAR(currentViewScale(), 22.0 / 200.0, kTolerance);
  EXPECT_FALSE(zoomExtents(nullptr));
}

TEST_F(ViewCoordinates, ViewScaleIsOneUnitPerPixelWithoutADocument) {
  EXPECT_EQ(currentViewScale(), 1.0);
  OpenSized();
  EXPECT_NEAR(currentViewScale(), 0.5, kTolerance);
}

}  // namespace
}  // namespace standin::testing
