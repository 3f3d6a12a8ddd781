// Point picks: which entity a pick at a point selects, for every class, with
// nearest and last-drawn rules, the pickbox edge, layer states, block
// contents and nested chains, and after the drawing changes.
#include "cad/ed/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/db/drawing_builder.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/face.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/entities/ray.h"
#include "cad/db/entities/solid.h"
#include "cad/db/entities/trace.h"
#include "cad/db/entities/vertex.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/entities/xline.h"
#include "cad/db/objects/object.h"
#include "cad/db/tables/block_table.h"
#include "cad/ed/internal/pick_engine.h"
#include "cad/ed/system_variables.h"
#include "cad/ge/matrix3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Builder = standin::DrawingBuilder;

// Drawing units per pixel of the current view in these tests: with the
// default PICKBOX of 3 the pickbox reaches 0.03.
double s_unitsPerPixel = 0.01;
double view_scale() { return s_unitsPerPixel; }

void set_short(const char* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

AcDbObjectId id_of(const ads_name name) {
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
  return id;
}

// A chain as a vector, so that its elements can be checked by position.
std::vector<const resbuf*> elements_of(const resbuf* chain) {
  std::vector<const resbuf*> out;
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) out.push_back(rb);
  return out;
}

class Pick : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::resetSessionVariables();
    s_unitsPerPixel = 0.01;
    standin::setViewScaleProvider(&view_scale);
    m_openSets = standin::openSelectionSetCount();
  }
  void TearDown() override {
    EXPECT_EQ(standin::openSelectionSetCount(), m_openSets) << "a selection set was left open";
    standin::setViewScaleProvider(nullptr);
    standin::resetSessionVariables();
  }

  // The entity a pick at p (current UCS) selects; the null id for none.
  AcDbObjectId PickAt(const AcGePoint3d& p, const char* mode = nullptr) {
    const ads_point pt = {p.x, p.y, p.z};
    ads_name ss;
    if (acedSSGet(mode, pt, nullptr, nullptr, ss) != RTNORM) return AcDbObjectId();
    std::int32_t length = 0;
    EXPECT_EQ(acedSSLength(ss, &length), RTNORM);
    EXPECT_EQ(length, 1);
    ads_name entity;
    EXPECT_EQ(acedSSName(ss, 0, entity), RTNORM);
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    return id_of(entity);
  }

  // The acedSSNameX chain of a nested pick at p; empty when nothing is hit.
  standin::UniqueResbuf NestedChainAt(const AcGePoint3d& p) {
    const ads_point pt = {p.x, p.y, p.z};
    ads_name ss;
    if (acedSSGet("_:N", pt, nullptr, nullptr, ss) != RTNORM) return nullptr;
    resbuf* chain = nullptr;
    EXPECT_EQ(acedSSNameX(&chain, ss, 0), RTNORM);
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    return standin::UniqueResbuf(chain);
  }

  // A block holding a line from (0, 0) to (1, 0) on layer "0".
  AcDbObjectId UnitBlock(const char* name) {
    const AcDbObjectId block = m_builder.block(name);
    m_builder.in(block).line({0, 0, 0}, {1, 0, 0});
    m_builder.in(AcDbObjectId());
    return block;
  }

  Builder m_builder;
  std::size_t m_openSets = 0;
};

// ---- Every class.

struct ClassRow {
  const char* name;
  AcDbObjectId (*make)(Builder&);
  AcGePoint3d hit;   // on (or inside) what the entity shows
  AcGePoint3d miss;  // beside it, beyond the pickbox
};

AcDbObjectId make_face(Builder& b) {
  auto* face = new AcDbFace();
  const AcGePoint3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 1}};
  for (Adesk::UInt16 i = 0; i < 4; ++i) face->setVertexAt(i, corners[i]);
  return b.add(face);
}

AcDbObjectId make_ray(Builder& b) {
  auto* ray = new AcDbRay();
  ray->setBasePoint({0, 0, 0});
  ray->setUnitDir({1, 0, 0});
  return b.add(ray);
}

AcDbObjectId make_xline(Builder& b) {
  auto* xline = new AcDbXline();
  xline->setBasePoint({0, 0, 0});
  xline->setUnitDir({1, 1, 0});
  return b.add(xline);
}

AcDbObjectId make_polygon_mesh(Builder& b) {
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(0, 4, 0), AcGePoint3d(4, 4, 2)})
    points.append(p);
  return b.add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, points, Adesk::kFalse, Adesk::kFalse));
}

AcDbObjectId make_polyface_mesh(Builder& b) {
  auto* mesh = new AcDbPolyFaceMesh();
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0)})
    mesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
  mesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 0));
  return b.add(mesh);
}

AcDbObjectId make_insert_with_attribute(Builder& b) {
  const AcDbObjectId block = b.block("TAGGED");
  b.in(block).circle({0, 0, 0}, 1);
  b.in(AcDbObjectId());
  const AcDbObjectId ref = b.insert(block, {10, 10, 0});
  b.attribute(ref, "NO", "ABC");
  return ref;
}

AcDbObjectId make_dimension_with_block(Builder& b) {
  const AcDbObjectId block = b.block("*D1");
  b.in(block).line({0, 2, 0}, {10, 2, 0});
  b.in(block).mtext({4, 3, 0}, "10", 0.5);
  b.in(AcDbObjectId());
  const AcDbObjectId dim = b.alignedDimension({0, 0, 0}, {10, 0, 0}, {5, 2, 0});
  AcDbDimension* entity = nullptr;
  EXPECT_EQ(acdbOpenObject(entity, dim, AcDb::kForWrite), Acad::eOk);
  if (entity != nullptr) {
    entity->setDimBlockId(block);
    entity->close();
  }
  return dim;
}

const ClassRow kClassRows[] = {
    {"point", [](Builder& b) { return b.point({1, 1, 0}); }, {1.02, 1, 0}, {1.05, 1, 0}},
    {"line", [](Builder& b) { return b.line({0, 0, 0}, {10, 0, 0}); }, {5, 0.02, 0}, {5, 0.5, 0}},
    {"line beyond its end: only up to the end", [](Builder& b) { return b.line({0, 0, 0}, {10, 0, 0}); },
     {10.02, 0, 0}, {10.5, 0, 0}},
    {"circle: on its curve, not inside", [](Builder& b) { return b.circle({0, 0, 0}, 5); }, {0, 5.02, 0},
     {0, 0, 0}},
    {"arc: on its sweep only", [](Builder& b) { return b.arc({0, 0, 0}, 5, 0, kPi / 2); }, {3.5355, 3.5355, 0},
     {-5, 0, 0}},
    {"ellipse", [](Builder& b) { return b.ellipse({0, 0, 0}, {5, 0, 0}, 0.5); }, {0, 2.52, 0}, {0, 0, 0}},
    {"spline: through its clamped end",
     [](Builder& b) { return b.spline({{0, 0, 0}, {2, 4, 0}, {6, 4, 0}, {8, 0, 0}}); }, {8, 0.01, 0}, {4, 0, 0}},
    {"lightweight polyline", [](Builder& b) { return b.polyline({{0, 0}, {10, 0}, {10, 10}}); }, {10.02, 5, 0},
     {5, 5, 0}},
    {"closed lightweight polyline: its closing segment",
     [](Builder& b) { return b.polyline({{0, 0}, {10, 0}, {10, 10}}, true); }, {5, 5.02, 0}, {7, 3, 0}},
    {"2D polyline", [](Builder& b) { return b.polyline2d({{0, 0}, {10, 0}, {10, 10}}); }, {10, 5, 0},
     {5, 5, 0}},
    {"3D polyline: seen from above", [](Builder& b) { return b.polyline3d({{0, 0, 0}, {10, 0, 5}}); },
     {5, 0.01, 0}, {5, 1, 0}},
    {"polygon mesh: its rows and columns", make_polygon_mesh, {2, 0, 0}, {2, 2, 0}},
    {"polyface mesh: its face edges", make_polyface_mesh, {2, 2.01, 0}, {3, 1, 0}},
    {"3D face: its edges", make_face, {4, 2, 0}, {2, 2, 0}},
    {"solid: filled, hit inside",
     [](Builder& b) { return b.add(new AcDbSolid({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0})); }, {2, 2, 0},
     {5, 2, 0}},
    {"trace: filled, hit inside",
     [](Builder& b) { return b.add(new AcDbTrace({0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0})); }, {2, 0.5, 0},
     {2, 1.5, 0}},
    {"ray: far along it", make_ray, {1000, 0.02, 0}, {-1, 0, 0}},
    {"construction line: both ways", make_xline, {-500, -500.02, 0}, {0, 1, 0}},
    {"text: inside its box", [](Builder& b) { return b.text({0, 0, 0}, "ABC", 1.0); }, {0.9, 0.5, 0},
     {2.5, 0.5, 0}},
    {"multiline text: inside its box", [](Builder& b) { return b.mtext({0, 0, 0}, "ABC", 1.0); },
     {0.9, -0.5, 0}, {0.9, 0.5, 0}},
    {"attribute definition in a space: its tag, whatever its value",
     [](Builder& b) { return b.attributeDefinition({0, 0, 0}, "NUMBER", "Number?", ""); }, {0.6, 0.1, 0},
     {0.9, 0.1, 0}},
    {"block reference: through its block", make_insert_with_attribute, {11.02, 10, 0}, {10, 10.5, 0}},
    {"block reference: through its attribute", make_insert_with_attribute, {10.2, 10.1, 0}, {10.5, 9, 0}},
    {"block reference: moved, turned and scaled",
     [](Builder& b) {
       const AcDbObjectId block = b.block("UNIT");
       b.in(block).line({0, 0, 0}, {1, 0, 0});
       b.in(AcDbObjectId());
       return b.insert(block, {5, 5, 0}, AcGeScale3d(3.0), kPi / 2);
     },
     {5, 7, 0}, {7, 5, 0}},
    {"array of references: a later cell",
     [](Builder& b) {
       const AcDbObjectId block = b.block("UNIT");
       b.in(block).line({0, 0, 0}, {1, 0, 0});
       b.in(AcDbObjectId());
       return b.minsert(block, {0, 0, 0}, 3, 2, 10.0, 5.0);
     },
     {20.5, 5, 0}, {5, 2.5, 0}},
    {"dimension without a block: its defining points",
     [](Builder& b) { return b.alignedDimension({0, 0, 0}, {10, 0, 0}, {5, 2, 0}); }, {5, 0.01, 0},
     {5, -1, 0}},
    {"dimension: what its block shows", make_dimension_with_block, {5, 2.01, 0}, {5, 0, 0}},
    {"hatch: inside its area",
     [](Builder& b) { return b.hatch("SOLID", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}); }, {2, 2, 0}, {5, 2, 0}},
    {"hatch with an island: not in the hole",
     [](Builder& b) { return b.hatch("ANSI31", {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}}); },
     {1, 1, 0}, {4, 4, 0}},
    {"region: its edges", [](Builder& b) { return b.region({{0, 0}, {4, 0}, {4, 4}, {0, 4}}); }, {2, 0.02, 0},
     {2, 2, 0}},
    {"3D solid: the edges of its box", [](Builder& b) { return b.box(2, 2, 2); }, {0, -1.01, 0}, {0, 0, 0}},
    {"image: inside its frame",
     [](Builder& b) { return b.image("site.png", "site.png", {0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 10, 10); },
     {0.5, 0.5, 0}, {1.5, 0.5, 0}},
    {"table: inside its frame", [](Builder& b) { return b.table({0, 0, 0}, 2, 2); }, {2.5, -1, 0}, {2.5, 1, 0}},
};

TEST_F(Pick, EveryClassIsHitOnWhatItShowsAndMissedBesideIt) {
  for (const ClassRow& row : kClassRows) {
    SCOPED_TRACE(row.name);
    Builder builder;
    const AcDbObjectId id = row.make(builder);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(PickAt(row.hit), id);
    EXPECT_TRUE(PickAt(row.miss).isNull());
  }
}

TEST_F(Pick, PaperSpaceHitsViewportBordersButNotTheSheetsOwnViewport) {
  ASSERT_EQ(m_builder.db().setCurrentSpaceId(m_builder.db().paperSpaceId()), Acad::eOk);
  const AcDbObjectId sheet = m_builder.viewport({5, 4, 0}, 10, 8, {0, 0}, 8);
  const AcDbObjectId window = m_builder.viewport({3, 3, 0}, 2, 2, {0, 0}, 2);
  AcDbViewport* viewport = nullptr;
  ASSERT_EQ(acdbOpenObject(viewport, sheet, AcDb::kForWrite), Acad::eOk);
  viewport->standinSetNumber(1);
  viewport->close();
  m_builder.line({0, 0, 0}, {1, 1, 0});  // model-space geometry is not in this space

  EXPECT_EQ(PickAt({4, 3, 0}), window);
  EXPECT_TRUE(PickAt({3, 3, 0}).isNull()) << "inside a viewport is not its border";
  EXPECT_TRUE(PickAt({10, 4, 0}).isNull()) << "the sheet's own viewport";
  EXPECT_TRUE(PickAt({0.5, 0.5, 0}).isNull()) << "model space is not picked from paper space";
}

// ---- Which of several.

TEST_F(Pick, NearestEntityWinsWhateverTheDrawOrder) {
  for (const bool nearerFirst : {true, false}) {
    SCOPED_TRACE(nearerFirst ? "nearer drawn first" : "nearer drawn last");
    Builder b;
    AcDbObjectId nearer, farther;
    if (nearerFirst) nearer = b.line({0, 0.01, 0}, {10, 0.01, 0});
    farther = b.line({0, -0.02, 0}, {10, -0.02, 0});
    if (!nearerFirst) nearer = b.line({0, 0.01, 0}, {10, 0.01, 0});
    EXPECT_EQ(PickAt({5, 0, 0}), nearer);
  }
}

TEST_F(Pick, TieGoesToTheEntityDrawnLast) {
  struct Row {
    const char* name;
    AcDbObjectId (*make)(Builder&);
    AcGePoint3d at;
  };
  const Row rows[] = {
      {"two lines on top of each other", [](Builder& b) { return b.line({0, 0, 0}, {10, 0, 0}); }, {5, 0.01, 0}},
      {"two filled solids, inside both",
       [](Builder& b) { return b.add(new AcDbSolid({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0})); }, {1, 1, 0}},
      {"two texts, inside both", [](Builder& b) { return b.text({0, 0, 0}, "ABCD", 1.0); }, {1, 0.5, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Builder b;
    row.make(b);
    const AcDbObjectId last = row.make(b);
    EXPECT_EQ(PickAt(row.at), last);
  }
}

TEST_F(Pick, TieInsideABlockGoesToTheEntityDrawnLastInIt) {
  const AcDbObjectId block = m_builder.block("TWICE");
  const AcDbObjectId first = m_builder.in(block).line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId second = m_builder.in(block).line({0, 0, 0}, {1, 0, 0});
  m_builder.in(AcDbObjectId());
  m_builder.insert(block, {0, 0, 0});
  standin::PickResult result;
  ASSERT_TRUE(standin::pickAt(m_builder.db(), {0.5, 0.01, 0}, 0.03, result));
  EXPECT_EQ(result.nested, second);
  EXPECT_NE(result.nested, first);
}

// Zoomed in on a large curve, the pickbox is far smaller than the straying
// of any sampled outline: picks measure the curve itself.
TEST_F(Pick, LargeCurvesAreMeasuredOnTheCurveNotOnTheirSamples) {
  const double r = 1000.0;
  const double a = kPi / 32;  // midway between two samples of a 32-gon
  const AcGePoint3d onCircle(r * std::cos(a), r * std::sin(a), 0);
  // The middle of the samples' chord there, 0.0048 r inside the circle.
  const double chord = r * std::cos(a);
  const AcGePoint3d onChord(chord * std::cos(a), chord * std::sin(a), 0);
  struct Row {
    const char* name;
    AcGeMatrix3d xform;  // of a block holding the circle, or identity for model space
  };
  const Row rows[] = {
      {"in model space", AcGeMatrix3d::kIdentity},
      {"through a reference scaled by 2 and turned", AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis) *
                                                          AcGeMatrix3d::scaling(2.0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Builder builder;
    AcDbObjectId circle;
    AcGePoint3d hit = onCircle;
    if (row.xform == AcGeMatrix3d::kIdentity) {
      circle = builder.circle({0, 0, 0}, r);
    } else {
      const AcDbObjectId block = builder.block("RING");
      circle = builder.in(block).circle({0, 0, 0}, r);
      builder.in(AcDbObjectId());
      builder.insert(block, {0, 0, 0}, {2, 2, 2}, 0.3);
      hit = row.xform * onCircle;
    }
    standin::PickResult result;
    ASSERT_TRUE(standin::pickAt(builder.db(), hit, 0.03, result));
    EXPECT_EQ(result.nested, circle);
    EXPECT_FALSE(standin::pickAt(builder.db(), row.xform * onChord, 0.03, result));
  }
}

TEST_F(Pick, PickboxReachesPickboxPixelsInDrawingUnits) {
  struct Row {
    const char* name;
    int pickbox;
    double unitsPerPixel;
    double offset;  // the pick's distance from the line
    bool hit;
  };
  constexpr Row rows[] = {
      {"just inside", 3, 0.01, 0.0299, true},
      {"on the edge", 3, 0.01, 0.03, true},
      {"just outside", 3, 0.01, 0.0301, false},
      {"a larger pickbox reaches farther", 10, 0.01, 0.0999, true},
      {"a larger pickbox, just outside", 10, 0.01, 0.1001, false},
      {"zoomed out: a pixel is more drawing", 3, 1.0, 2.99, true},
      {"zoomed out, just outside", 3, 1.0, 3.01, false},
      {"pickbox 0: only on the line", 0, 0.01, 0.0, true},
      {"pickbox 0: beside it", 0, 0.01, 1e-9, false},
  };
  const AcDbObjectId line = m_builder.line({0, 0, 0}, {10, 0, 0});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    set_short("PICKBOX", row.pickbox);
    s_unitsPerPixel = row.unitsPerPixel;
    EXPECT_EQ(PickAt({5, row.offset, 0}) == line, row.hit);
  }
}

TEST_F(Pick, WithoutAViewScaleAPixelIsOneDrawingUnit) {
  standin::setViewScaleProvider(nullptr);
  const AcDbObjectId line = m_builder.line({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(PickAt({5, 2.9, 0}), line);
  EXPECT_TRUE(PickAt({5, 3.1, 0}).isNull());
}

TEST_F(Pick, PointIsTakenInTheCurrentUcs) {
  // A UCS moved to (100, 0) and turned a quarter: its (0, 5) is the world's (95, 0).
  DrawingVariables& vars = m_builder.db().variables();
  ASSERT_EQ(vars.setUcsorg({100, 0, 0}), Acad::eOk);
  ASSERT_EQ(vars.setUcsxdir({0, 1, 0}), Acad::eOk);
  ASSERT_EQ(vars.setUcsydir({-1, 0, 0}), Acad::eOk);
  const AcDbObjectId point = m_builder.point({95, 0, 0});
  EXPECT_EQ(PickAt({0, 5, 0}), point);
  EXPECT_TRUE(PickAt({95, 0, 0}).isNull());
}

// ---- Layers.

TEST_F(Pick, LayerStatesDecideWhatCanBePicked) {
  struct Row {
    const char* name;
    bool off, frozen, locked;
    bool hit;
  };
  constexpr Row rows[] = {
      {"on and thawed", false, false, false, true},
      {"off", true, false, false, false},
      {"frozen", false, true, false, false},
      {"locked: still selectable", false, false, true, true},
      {"off and locked", true, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Builder b;
    b.layer("L");
    const AcDbObjectId line = b.with({.layer = "L"}).line({0, 0, 0}, {10, 0, 0});
    b.layerState("L", row.off, row.frozen, row.locked);
    EXPECT_EQ(PickAt({5, 0, 0}) == line, row.hit);
  }
}

TEST_F(Pick, InvisibleEntitiesAndAttributesCannotBePicked) {
  const AcDbObjectId line = m_builder.line({0, 0, 0}, {10, 0, 0});
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  entity->setVisibility(AcDb::kInvisible);
  entity->close();
  EXPECT_TRUE(PickAt({5, 0, 0}).isNull());

  const AcDbObjectId block = UnitBlock("B");
  const AcDbObjectId ref = m_builder.insert(block, {20, 0, 0});
  m_builder.attribute(ref, "HIDDEN", "XYZ", 1);
  EXPECT_TRUE(PickAt({20.1, 0.1, 0}).isNull()) << "an invisible attribute";
}

TEST_F(Pick, BlockContentsFollowTheLayersTheyAreShownOn) {
  // The block holds a line on "0" (it takes the reference's layer) at y = 0
  // and one on its own layer "OWN" at y = 1, and a nested reference on
  // "NEST" whose layer-0 line lies at y = 2.
  struct Row {
    const char* name;
    const char* off;     // layer turned off, or nullptr
    const char* frozen;  // layer frozen, or nullptr
    bool zeroLine, ownLine, nestedLine;
  };
  constexpr Row rows[] = {
      {"everything on", nullptr, nullptr, true, true, true},
      {"its own layer off: only that line goes", "OWN", nullptr, true, false, true},
      {"its own layer frozen: only that line goes", nullptr, "OWN", true, false, true},
      {"layer 0 off: contents on 0 take the reference's layer", "0", nullptr, true, true, true},
      {"the reference's layer off: the reference cannot be picked", "REF", nullptr, false, false, false},
      {"the nested reference's layer off: its layer-0 contents go", "NEST", nullptr, true, true, false},
      {"the nested reference's layer frozen: all of it goes", nullptr, "NEST", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Builder b;
    for (const char* name : {"REF", "OWN", "NEST"}) b.layer(name);
    const AcDbObjectId inner = b.block("INNER");
    b.in(inner).line({0, 2, 0}, {10, 2, 0});
    const AcDbObjectId outer = b.block("OUTER");
    b.in(outer).line({0, 0, 0}, {10, 0, 0});
    b.in(outer).with({.layer = "OWN"}).line({0, 1, 0}, {10, 1, 0});
    b.in(outer).with({.layer = "NEST"}).insert(inner, {0, 0, 0});
    b.in(AcDbObjectId()).with({.layer = "REF"});
    const AcDbObjectId ref = b.insert(outer, {0, 0, 0});
    if (row.off != nullptr) b.layerState(row.off, true, false, false);
    if (row.frozen != nullptr) b.layerState(row.frozen, false, true, false);
    EXPECT_EQ(PickAt({5, 0, 0}) == ref, row.zeroLine) << "the layer-0 line";
    EXPECT_EQ(PickAt({5, 1, 0}) == ref, row.ownLine) << "the line on its own layer";
    EXPECT_EQ(PickAt({5, 2, 0}) == ref, row.nestedLine) << "the nested reference's line";
  }
}

// ---- Nested picks and their chains.

TEST_F(Pick, NestedPickOutsideBlocksGivesThePlainChain) {
  const AcDbObjectId line = m_builder.line({0, 0, 0}, {10, 0, 0});
  for (const char* mode : {static_cast<const char*>(nullptr), "_:N"}) {
    SCOPED_TRACE(mode != nullptr ? mode : "plain");
    const ads_point pt = {5, 0.01, 0};
    ads_name ss;
    ASSERT_EQ(acedSSGet(mode, pt, nullptr, nullptr, ss), RTNORM);
    resbuf* raw = nullptr;
    ASSERT_EQ(acedSSNameX(&raw, ss, 0), RTNORM);
    standin::UniqueResbuf chain(raw);
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    const std::vector<const resbuf*> e = elements_of(chain.get());
    ASSERT_EQ(e.size(), 9u);
    const short types[] = {RTLB, RTSHORT, RTENAME, RTSHORT, RTLB, RTSHORT, RT3DPOINT, RTLE, RTLE};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(e[i]->restype, types[i]) << "element " << i;
    EXPECT_EQ(e[1]->resval.rint, 1) << "a pick";
    EXPECT_EQ(id_of(e[2]->resval.rlname), line);
    EXPECT_EQ(e[3]->resval.rint, 0);
    EXPECT_EQ(e[5]->resval.rint, 0) << "an infinite line through the point";
    EXPECT_DOUBLE_EQ(e[6]->resval.rpoint[0], 5);
    EXPECT_DOUBLE_EQ(e[6]->resval.rpoint[1], 0.01);
  }
}

TEST_F(Pick, NestedPickAtDepthOneNamesTheEntityInsideAndItsReference) {
  const AcDbObjectId block = m_builder.block("B", {1, 1, 0});
  const AcDbObjectId circle = m_builder.in(block).circle({1, 1, 0}, 1);
  m_builder.in(AcDbObjectId());
  // Block point (1, 1) lands at (10, 10); (2, 1) at (10, 12) after the scale 2 and the quarter turn.
  const AcDbObjectId ref = m_builder.insert(block, {10, 10, 0}, AcGeScale3d(2.0), kPi / 2);

  const standin::UniqueResbuf chain = NestedChainAt({10, 12.01, 0});
  const std::vector<const resbuf*> e = elements_of(chain.get());
  ASSERT_EQ(e.size(), 15u);
  const short types[] = {RTLB, RTSHORT, RTENAME, RTSHORT, RTLB,    RTSHORT, RT3DPOINT, RTLE,
                         RTLB, RTSHORT, RT3DPOINT, RTENAME, RTENAME, RTLE,   RTLE};
  for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i]->restype, types[i]) << "element " << i;
  EXPECT_EQ(e[1]->resval.rint, 1);
  EXPECT_EQ(id_of(e[2]->resval.rlname), ref) << "the set holds the reference";
  EXPECT_DOUBLE_EQ(e[6]->resval.rpoint[1], 12.01);
  EXPECT_EQ(e[9]->resval.rint, 0);
  EXPECT_NEAR(e[10]->resval.rpoint[0], 2.005, 1e-9) << "the point in the block's coordinates";
  EXPECT_NEAR(e[10]->resval.rpoint[1], 1.0, 1e-9);
  EXPECT_EQ(id_of(e[11]->resval.rlname), circle);
  EXPECT_EQ(id_of(e[12]->resval.rlname), ref);
}

TEST_F(Pick, NestedPickAtDepthTwoNamesBothReferencesInnermostFirst) {
  const AcDbObjectId inner = m_builder.block("INNER");
  const AcDbObjectId line = m_builder.in(inner).line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId outer = m_builder.block("OUTER");
  const AcDbObjectId innerRef = m_builder.in(outer).insert(inner, {0, 5, 0});
  m_builder.in(outer).circle({0, 0, 0}, 1);
  m_builder.in(AcDbObjectId());
  const AcDbObjectId outerRef = m_builder.insert(outer, {100, 0, 0});

  const standin::UniqueResbuf chain = NestedChainAt({100.5, 5, 0});
  const std::vector<const resbuf*> e = elements_of(chain.get());
  ASSERT_EQ(e.size(), 16u);
  EXPECT_EQ(id_of(e[2]->resval.rlname), outerRef);
  EXPECT_EQ(e[8]->restype, RTLB);
  EXPECT_EQ(e[10]->restype, RT3DPOINT);
  EXPECT_NEAR(e[10]->resval.rpoint[0], 0.5, 1e-9) << "in the inner block's coordinates";
  EXPECT_NEAR(e[10]->resval.rpoint[1], 0.0, 1e-9);
  EXPECT_EQ(id_of(e[11]->resval.rlname), line);
  EXPECT_EQ(id_of(e[12]->resval.rlname), innerRef);
  EXPECT_EQ(id_of(e[13]->resval.rlname), outerRef);
  EXPECT_EQ(e[14]->restype, RTLE);
  EXPECT_EQ(e[15]->restype, RTLE);

  // The same place picked plainly: the outer reference and a chain of 9.
  EXPECT_EQ(PickAt({100.5, 5, 0}), outerRef);
}

TEST_F(Pick, NestedPickOnAnAttributeNamesItInsideItsReference) {
  const AcDbObjectId block = UnitBlock("B");
  const AcDbObjectId ref = m_builder.insert(block, {0, 0, 0});
  const AcDbObjectId attribute = m_builder.attribute(ref, "NO", "12");
  standin::PickResult result;
  ASSERT_TRUE(standin::pickAt(m_builder.db(), {0.1, 0.15, 0}, 0.03, result));
  EXPECT_EQ(result.entity, ref);
  EXPECT_EQ(result.nested, attribute);
  EXPECT_EQ(result.containers, std::vector<AcDbObjectId>{ref});
}

// ---- The drawing changes between picks.

TEST_F(Pick, PicksFollowEntitiesMovedErasedAndAdded) {
  const AcDbObjectId line = m_builder.line({0, 0, 0}, {10, 0, 0});
  for (int i = 0; i < 50; ++i) m_builder.circle({100.0 + 5 * i, 100, 0}, 1);
  ASSERT_EQ(PickAt({5, 0, 0}), line);  // the first pick builds what picks use

  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(entity->transformBy(AcGeMatrix3d::translation({0, 50, 0})), Acad::eOk);
  entity->close();
  EXPECT_TRUE(PickAt({5, 0, 0}).isNull()) << "where it was";
  EXPECT_EQ(PickAt({5, 50, 0}), line) << "where it went";

  const AcDbObjectId added = m_builder.line({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(PickAt({5, 0, 0}), added);

  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(entity->erase(), Acad::eOk);
  entity->close();
  EXPECT_TRUE(PickAt({5, 50, 0}).isNull()) << "erased";
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(entity->erase(false), Acad::eOk);
  entity->close();
  EXPECT_EQ(PickAt({5, 50, 0}), line) << "unerased";
}

TEST_F(Pick, ReferencesFollowTheirBlockDefinition) {
  const AcDbObjectId block = UnitBlock("B");
  const AcDbObjectId ref = m_builder.insert(block, {0, 0, 0});
  ASSERT_TRUE(PickAt({0, 5, 0}).isNull());
  m_builder.in(block).line({0, 5, 0}, {1, 5, 0});
  m_builder.in(AcDbObjectId());
  EXPECT_EQ(PickAt({0.5, 5, 0}), ref);
}

TEST_F(Pick, AttributesMoveTheirReference) {
  const AcDbObjectId block = UnitBlock("B");
  const AcDbObjectId ref = m_builder.insert(block, {0, 0, 0});
  const AcDbObjectId attribute = m_builder.attribute(ref, "NO", "12");
  ASSERT_EQ(PickAt({0.1, 0.15, 0}), ref);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, attribute, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(entity->transformBy(AcGeMatrix3d::translation({0, 30, 0})), Acad::eOk);
  entity->close();
  EXPECT_EQ(PickAt({0.1, 30.15, 0}), ref);
}

TEST_F(Pick, VerticesMoveTheirPolyline) {
  const AcDbObjectId pline = m_builder.polyline2d({{0, 0}, {10, 0}});
  ASSERT_EQ(PickAt({5, 0, 0}), pline);
  AcDb2dPolyline* polyline = nullptr;
  ASSERT_EQ(acdbOpenObject(polyline, pline, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AcDbObjectIterator> vertices(polyline->vertexIterator());
  vertices->start(true);  // the last vertex
  AcDb2dVertex* vertex = nullptr;
  ASSERT_EQ(polyline->openVertex(vertex, vertices->objectId(), AcDb::kForWrite), Acad::eOk);
  polyline->close();
  ASSERT_EQ(vertex->setPosition({0, 10, 0}), Acad::eOk);
  vertex->close();
  EXPECT_TRUE(PickAt({5, 0, 0}).isNull()) << "the segment turned away";
  EXPECT_EQ(PickAt({0, 5, 0}), pline);
}

// The index's answer is the answer of measuring every entity, on a drawing
// of every kind of overlap, before and after many entities change.
TEST_F(Pick, PicksAgreeWithMeasuringEveryEntity) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 200.0), size(0.1, 20.0);
  const AcDbObjectId block = m_builder.block("B");
  m_builder.in(block).circle({0, 0, 0}, 1);
  m_builder.in(block).line({-1, -1, 0}, {1, 1, 0});
  m_builder.in(AcDbObjectId());
  for (int i = 0; i < 2000; ++i) {
    const AcGePoint3d p(coordinate(random), coordinate(random), 0);
    switch (i % 5) {
      case 0: m_builder.line(p, p + AcGeVector3d(size(random), size(random), 0)); break;
      case 1: m_builder.circle(p, size(random)); break;
      case 2: m_builder.text(p, "TEXT", size(random) / 4); break;
      case 3: m_builder.insert(block, p, AcGeScale3d(size(random) / 4)); break;
      case 4: m_builder.point(p); break;
    }
  }
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, m_builder.db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
      const standin::internal::PickQuery query{coordinate(random), coordinate(random), 0.3};
      standin::internal::PickHit expected;
      const bool found = standin::internal::pick_linear(*space, query, expected);
      standin::PickResult result;
      EXPECT_EQ(standin::pickAt(m_builder.db(), {query.x, query.y, 0}, query.aperture, result), found)
          << query.x << ", " << query.y;
      if (!found) continue;
      ++hits;
      EXPECT_EQ(result.entity, expected.entity) << query.x << ", " << query.y;
    }
    space->close();
    EXPECT_GT(hits, 40) << "the drawing is too sparse to tell";
  };
  compare("as built");

  // Few changes; then enough that, with those, the index is built again;
  // then more between two picks than it would keep.
  std::vector<AcDbObjectId> ids = m_builder.db().objectIds();
  std::uniform_int_distribution<std::size_t> pickOne(0, ids.size() - 1);
  for (const int changes : {300, 900, 3000}) {
    for (int i = 0; i < changes; ++i) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, ids[pickOne(random)], AcDb::kForWrite) != Acad::eOk) continue;
      if (entity->ownerId() != m_builder.db().modelSpaceId()) {
        entity->close();
        continue;
      }
      if (i % 10 == 0)
        entity->erase();
      else
        entity->transformBy(AcGeMatrix3d::translation({size(random) - 10, size(random) - 10, 0}));
      entity->close();
    }
    for (int i = 0; i < 50; ++i) m_builder.circle({coordinate(random), coordinate(random), 0}, size(random));
    compare(changes == 300 ? "after a few changes" : changes == 900 ? "after some more" : "after many at once");
  }
}

}  // namespace
