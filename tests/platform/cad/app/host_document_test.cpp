// The host's documents: windows, the current document and drawing, focus,
// the document messages to modules, and the view's pixel-to-drawing
// mapping.
#include "cad/app/host_document.h"

#include <cmath>
#include <limits>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/tables/viewport_table.h"
#include "cad/rx/dynamic_linker.h"
#include "platform/cad/app/host_test_support.h"

namespace {

struct DocumentMessage {
  int message;
  void* packet;
  AcDbDatabase* current;
  bool operator==(const DocumentMessage&) const = default;
};

std::vector<DocumentMessage>& Received() {
  static std::vector<DocumentMessage> received;
  return received;
}

}  // namespace

// The fixture module reports here.
extern "C" __attribute__((visibility("default"))) void AppFixtureRecord(int message, void* packet,
                                                                       AcDbDatabase* current) {
  Received().push_back({message, packet, current});
}

namespace standin::testing {
namespace {

using HostDocuments = HostTest;

TEST_F(HostDocuments, OpenedDocumentIsCurrentWithItsViewFocused) {
  auto database = std::make_unique<AcDbDatabase>();
  AcDbDatabase* db = database.get();
  HostDocument* doc = openDocument(std::move(database), "Plan.dxf");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->database(), db);
  EXPECT_EQ(doc->name(), "Plan.dxf");
  EXPECT_EQ(currentDocument(), doc);
  EXPECT_EQ(acdbCurDwg(), db);
  EXPECT_EQ(adsw_acadDocWnd(), doc->viewWindow());
  EXPECT_EQ(GetFocus(), doc->viewWindow());

  EXPECT_EQ(GetParent(doc->frameWindow()), hostMdiClientWindow());
  EXPECT_EQ(GetParent(doc->viewWindow()), doc->frameWindow());
  EXPECT_EQ(GetDlgCtrlID(doc->viewWindow()), kHostViewId);
  EXPECT_EQ(GetDlgCtrlID(doc->frameWindow()), kHostFirstDocumentFrameId);
  char text[64] = "";
  GetWindowTextA(doc->frameWindow(), text, sizeof text);
  EXPECT_STREQ(text, "Plan.dxf");
  EXPECT_TRUE(IsWindowVisible(doc->viewWindow()));
  // The view covers the whole MDI client.
  EXPECT_EQ(ScreenRectOf(doc->viewWindow()), ScreenRectOf(hostMdiClientWindow()));
  EXPECT_EQ(documentOfWindow(doc->viewWindow()), doc);
  EXPECT_EQ(documentOfWindow(doc->frameWindow()), doc);
  EXPECT_EQ(documentOfWindow(hostMdiClientWindow()), nullptr);
}

TEST_F(HostDocuments, NullDatabaseOpensAnEmptyDrawing) {
  HostDocument* doc = openDocument(nullptr, "Drawing1.dwg");
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->database(), nullptr);
  EXPECT_EQ(acdbCurDwg(), doc->database());
}

TEST_F(HostDocuments, CurrentDocumentIsTheOneUnderTheCursor) {
  HostDocument* plan = Open("Plan.dxf");
  HostDocument* site = Open("Site.dxf");
  const POINT centre = CentreOnScreen(hostMdiClientWindow());
  EXPECT_EQ(WindowFromPoint(centre), site->viewWindow());
  EXPECT_EQ(adsw_acadDocWnd(), site->viewWindow());

  ASSERT_TRUE(activateDocument(plan));
  EXPECT_EQ(WindowFromPoint(centre), plan->viewWindow());
  EXPECT_EQ(adsw_acadDocWnd(), plan->viewWindow());
  EXPECT_EQ(acdbCurDwg(), plan->database());
  EXPECT_EQ(GetFocus(), plan->viewWindow());
  EXPECT_EQ(documents(), (std::vector<HostDocument*>{plan, site}));
}

TEST_F(HostDocuments, ClosingTheCurrentDocumentActivatesTheOneUsedLast) {
  HostDocument* a = Open("A.dxf");
  HostDocument* b = Open("B.dxf");
  HostDocument* c = Open("C.dxf");
  activateDocument(a);  // on top now: A, C, B

  ASSERT_TRUE(closeDocument(a));
  EXPECT_EQ(currentDocument(), c);
  EXPECT_EQ(acdbCurDwg(), c->database());
  EXPECT_EQ(GetFocus(), c->viewWindow());

  ASSERT_TRUE(closeDocument(b));  // not current: C stays
  EXPECT_EQ(currentDocument(), c);
  EXPECT_EQ(acdbCurDwg(), c->database());

  ASSERT_TRUE(closeDocument(c));
  EXPECT_EQ(currentDocument(), nullptr);
  EXPECT_EQ(acdbCurDwg(), nullptr);
  EXPECT_EQ(adsw_acadDocWnd(), nullptr);
  EXPECT_EQ(GetFocus(), adsw_acadMainWnd());
  EXPECT_TRUE(documents().empty());
}

TEST_F(HostDocuments, DocumentsTheHostDoesNotHoldAreRefused) {
  HostDocument* doc = Open("Plan.dxf");
  ASSERT_TRUE(closeDocument(doc));
  EXPECT_FALSE(closeDocument(doc));
  EXPECT_FALSE(activateDocument(doc));
  EXPECT_FALSE(closeDocument(nullptr));
  EXPECT_FALSE(activateDocument(nullptr));

  stopHost();
  EXPECT_EQ(Open("Late.dxf"), nullptr);
  EXPECT_EQ(acdbCurDwg(), nullptr);
}

TEST_F(HostDocuments, ClickIntoAnotherDocumentsViewMakesItCurrent) {
  HostDocument* left = Open("Left.dxf");
  HostDocument* right = Open("Right.dxf");
  const RECT client = ClientRectOf(hostMdiClientWindow());
  MoveWindow(left->frameWindow(), 0, 0, client.right / 2, client.bottom, TRUE);
  MoveWindow(right->frameWindow(), client.right / 2, 0, client.right / 2, client.bottom, TRUE);
  ASSERT_EQ(currentDocument(), right);

  const POINT inLeft = CentreOnScreen(left->viewWindow());
  ASSERT_EQ(WindowFromPoint(inLeft), left->viewWindow());
  MoveMouse(inLeft.x, inLeft.y);
  Click(MouseButton::kLeft);
  RunPendingMessages();
  EXPECT_EQ(currentDocument(), left);
  EXPECT_EQ(acdbCurDwg(), left->database());
  EXPECT_EQ(GetFocus(), left->viewWindow());
}

TEST_F(HostDocuments, FocusReturnsToTheViewWhenTheFrameGetsIt) {
  HostDocument* doc = Open("Plan.dxf");
  SetFocus(hostCommandLineWindow());
  ASSERT_EQ(GetFocus(), hostCommandLineWindow());
  SetFocus(adsw_acadMainWnd());
  EXPECT_EQ(GetFocus(), doc->viewWindow());
}

TEST_F(HostDocuments, ModulesHearOfEachDocumentWhileItIsCurrent) {
  Received().clear();
  ASSERT_TRUE(acrxLoadModule(DOCUMENT_MODULE_PATH, false));
  HostDocument* a = Open("A.dxf");
  HostDocument* b = Open("B.dxf");
  AcDbDatabase* dbA = a->database();
  AcDbDatabase* dbB = b->database();
  void* docA = a->appDocument();
  void* docB = b->appDocument();
  closeDocument(a);  // not current: still current while its module hears of it
  HostDocument* c = Open("C.dxf");
  AcDbDatabase* dbC = c->database();
  void* docC = c->appDocument();
  stopHost();        // the rest, newest first
  ASSERT_TRUE(acrxUnloadModule(DOCUMENT_MODULE_PATH));

  // Each message carries the document it is about.
  const std::vector<DocumentMessage> expected = {
      {AcRx::kLoadDwgMsg, docA, dbA},   {AcRx::kLoadDwgMsg, docB, dbB},   {AcRx::kUnloadDwgMsg, docA, dbA},
      {AcRx::kLoadDwgMsg, docC, dbC},   {AcRx::kUnloadDwgMsg, docC, dbC}, {AcRx::kUnloadDwgMsg, docB, dbB},
  };
  EXPECT_EQ(Received(), expected);
  EXPECT_EQ(acdbCurDwg(), nullptr);
}

TEST_F(HostDocuments, ViewPixelsMapToDrawingPoints) {
  HostDocument* doc = Open("Plan.dxf");
  MoveWindow(doc->frameWindow(), 0, 0, 400, 200, TRUE);  // the view follows its frame
  ASSERT_EQ(ClientRectOf(doc->viewWindow()), (RECT{0, 0, 400, 200}));
  ASSERT_TRUE(doc->setView({50.0, 25.0, 100.0}));  // half a unit per pixel
  struct Case {
    const char* name;
    POINT pixel;
    double x;
    double y;
  };
  constexpr Case kCases[] = {
      {"centre", {200, 100}, 50.0, 25.0},
      {"top left corner", {0, 0}, -50.0, 75.0},
      {"bottom right corner", {400, 200}, 150.0, -25.0},
      {"one pixel right and down", {201, 101}, 50.5, 24.5},
      {"outside the view", {-10, 210}, -55.0, -30.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    double x = 0, y = 0;
    ASSERT_TRUE(viewPixelToWorld(*doc, c.pixel, x, y));
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

// A drawing opens with the plan view it was saved with; with any other
// saved view an empty drawing shows its limits, (0, 0) to (12, 9) in a new
// drawing (view_coordinates_test.cpp has the drawings with extents).
TEST_F(HostDocuments, DrawingsOpenWithTheirSavedPlanView) {
  struct Row {
    const char* name;
    AcGeVector3d direction;
    double height;
    bool expectSaved;
  };
  const Row rows[] = {
      {"plan view", AcGeVector3d(0, 0, 1), 100.0, true},
      {"a 3D view", AcGeVector3d(1, 1, 1), 100.0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto database = std::make_unique<AcDbDatabase>();
    AcDbViewportTable* table = nullptr;
    ASSERT_EQ(database->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt("*Active", active, AcDb::kForWrite), Acad::eOk);
    table->close();
    active->setTarget(AcGePoint3d(10, 5, 0));
    active->setCenterPoint(AcGePoint2d(40, 20));
    ASSERT_EQ(active->setHeight(row.height), Acad::eOk);
    ASSERT_EQ(active->setViewDirection(row.direction), Acad::eOk);
    active->close();
    HostDocument* doc = openDocument(std::move(database), "Saved.dxf");
    ASSERT_NE(doc, nullptr);
    const ViewGeometry expected = row.expectSaved ? ViewGeometry{50.0, 25.0, 100.0, 10.0, 5.0, 0.0} : ViewGeometry{};
    EXPECT_DOUBLE_EQ(doc->view().centerX, expected.centerX);
    EXPECT_DOUBLE_EQ(doc->view().centerY, expected.centerY);
    EXPECT_DOUBLE_EQ(doc->view().height, expected.height);
    EXPECT_DOUBLE_EQ(doc->view().targetX, expected.targetX);
    EXPECT_DOUBLE_EQ(doc->view().targetY, expected.targetY);
    closeDocument(doc);
  }
}

TEST_F(HostDocuments, ViewRefusesHeightsThatAreNotPositive) {
  HostDocument* doc = Open("Plan.dxf");
  ASSERT_TRUE(doc->setView({1.0, 2.0, 3.0}));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    ViewGeometry view;
  };
  const Case kCases[] = {{"zero", {0, 0, 0.0}},
                         {"negative", {0, 0, -5.0}},
                         {"not a number", {0, 0, kNaN}},
                         {"infinite", {0, 0, kInf}},
                         {"centre not finite", {kNaN, 0, 5.0}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(doc->setView(c.view));
    EXPECT_EQ(doc->view().centerX, 1.0);
    EXPECT_EQ(doc->view().height, 3.0);
  }
  // A view with no client area maps nothing.
  MoveWindow(doc->frameWindow(), 0, 0, 0, 0, TRUE);
  double x = 7, y = 7;
  EXPECT_FALSE(viewPixelToWorld(*doc, {0, 0}, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 7);
}

}  // namespace
}  // namespace standin::testing
