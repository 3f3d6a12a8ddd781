// Drawings read from the fixture files, asserted through the calls the
// module makes: tables, blocks and external references, every entity
// family, extended data, dictionaries, and what is kept out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/db/entities/arc.h"
#include "cad/db/entities/attribute.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/hatch.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/minsert_block.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/entities/region.h"
#include "cad/db/entities/solid_3d.h"
#include "cad/db/entities/spline.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/xrecord.h"
#include "cad/ge/curve2d.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/db/tables/ucs_table.h"
#include "cad/db/tables/viewport_table.h"
#include "drawing_queries.h"
#include "dxf_text.h"
#include "win32/locale.h"

namespace standin {
namespace {

using test::block_named;
using test::class_name;
using test::class_names;
using test::entities_of;
using test::handle_text;
using test::id_of_handle;
using test::Opened;
using test::read_fixture;
using test::take;

constexpr double kDegree = std::numbers::pi / 180.0;

void expect_point(const AcGePoint3d& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
  EXPECT_NEAR(actual.z, z, 1e-9);
}

class DxfR2000Drawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_db = read_fixture("r2000.dxf").release(); }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_db, nullptr); }
  AcDbDatabase& db() { return *s_db; }
  AcDbObjectId handle(std::uint64_t value) { return id_of_handle(*s_db, value); }

  static AcDbDatabase* s_db;
};
AcDbDatabase* DxfR2000Drawing::s_db = nullptr;

TEST_F(DxfR2000Drawing, ModelSpaceHoldsEveryEntityInFileOrder) {
  const std::vector<std::string> expected = {
      "AcDbPoint", "AcDbLine", "AcDbCircle", "AcDbArc", "AcDbEllipse", "AcDbPolyline", "AcDbText",
      "AcDbMText", "AcDb2dPolyline", "AcDbBlockReference", "AcDbMInsertBlock", "AcDbBlockReference",
      "AcDbBlockReference", "AcDbRotatedDimension", "AcDbAlignedDimension", "AcDb2LineAngularDimension",
      "AcDbDiametricDimension", "AcDbRadialDimension", "AcDb3PointAngularDimension", "AcDbOrdinateDimension",
      "AcDbHatch", "AcDbHatch", "AcDbRegion", "AcDb3dSolid", "AcDbRasterImage"};
  const std::vector<AcDbObjectId> ids = entities_of(db().modelSpaceId());
  EXPECT_EQ(class_names(ids), expected);
  // Entities keep the handles of the file and name their block as owner.
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(handle_text(ids[0]), "100");
  EXPECT_EQ(handle_text(ids[1]), "101");
  Opened<AcDbEntity> point(ids[0]);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->ownerId(), db().modelSpaceId());
}

TEST_F(DxfR2000Drawing, ProxyDataIsKeptOut) {
  // ACME_WIDGET (an entity) and ACME_DATA (an object) of an application
  // that is not loaded.
  EXPECT_TRUE(handle(0x123).isNull());
  EXPECT_TRUE(handle(0x303).isNull());
  Opened<AcDbDictionary> nod(db().namedObjectsDictionaryId());
  ASSERT_TRUE(nod);
  EXPECT_FALSE(nod->has("ACME_DATA"));
}

TEST_F(DxfR2000Drawing, CommonEntityProperties) {
  Opened<AcDbLine> line(handle(0x101));
  ASSERT_TRUE(line);
  EXPECT_EQ(take(line->layer()), "Walls");
  EXPECT_EQ(line->colorIndex(), 5);
  EXPECT_EQ(take(line->linetype()), "Continuous");
  EXPECT_EQ(line->lineWeight(), AcDb::kLnWt035);
  // Nothing given: by layer.
  Opened<AcDbCircle> circle(handle(0x102));
  ASSERT_TRUE(circle);
  EXPECT_EQ(take(circle->layer()), "Walls");
  EXPECT_EQ(circle->colorIndex(), 256);
  EXPECT_EQ(take(circle->linetype()), "ByLayer");
  EXPECT_EQ(circle->lineWeight(), AcDb::kLnWtByLayer);
}

TEST_F(DxfR2000Drawing, CurveGeometry) {
  Opened<AcDbLine> line(handle(0x101));
  ASSERT_TRUE(line);
  expect_point(line->startPoint(), 0, 0, 0);
  expect_point(line->endPoint(), 30, 40, 0);
  Opened<AcDbCircle> circle(handle(0x102));
  ASSERT_TRUE(circle);
  expect_point(circle->center(), 50, 50, 0);
  EXPECT_DOUBLE_EQ(circle->radius(), 12.5);
  // Angles are degrees in the file and radians in the drawing.
  Opened<AcDbArc> arc(handle(0x103));
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->startAngle(), 30 * kDegree, 1e-12);
  EXPECT_NEAR(arc->endAngle(), 120 * kDegree, 1e-12);
  // Ellipse parameters are radians already.
  Opened<AcDbEllipse> ellipse(handle(0x104));
  ASSERT_TRUE(ellipse);
  EXPECT_DOUBLE_EQ(ellipse->radiusRatio(), 0.5);
  EXPECT_NEAR(ellipse->endAngle(), 2 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(ellipse->majorAxis().x, 6.0, 1e-12);
  Opened<AcDbPolyline> lwpolyline(handle(0x105));
  ASSERT_TRUE(lwpolyline);
  ASSERT_EQ(lwpolyline->numVerts(), 3u);
  AcGePoint2d third;
  ASSERT_EQ(lwpolyline->getPointAt(2, third), Acad::eOk);
  EXPECT_EQ(third, AcGePoint2d(10.0, 5.0));
  double width = 0.0;
  EXPECT_EQ(lwpolyline->getConstantWidth(width), Acad::eOk);
  EXPECT_DOUBLE_EQ(width, 0.5);
  // The old-style polyline owns its vertices, bulge included.
  Opened<AcDb2dPolyline> polyline(handle(0x108));
  ASSERT_TRUE(polyline);
  const std::vector<AcDbObjectId> vertices = polyline->standinVertexIds();
  ASSERT_EQ(vertices.size(), 3u);
  Opened<AcDb2dVertex> first(vertices[0]);
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->bulge(), 0.5);
  EXPECT_EQ(first->ownerId(), handle(0x108));
  Opened<AcDb2dVertex> last(vertices[2]);
  ASSERT_TRUE(last);
  expect_point(last->position(), 4, 4, 0);
}

TEST_F(DxfR2000Drawing, TextsInTheHostCodePage) {
  Opened<AcDbText> text(handle(0x106));
  ASSERT_TRUE(text);
  // "\U+00E9" becomes the 1252 byte for e-acute.
  EXPECT_STREQ(text->textString(), "Plan \xE9tage 1");
  EXPECT_DOUBLE_EQ(text->height(), 3.5);
  Opened<AcDbTextStyleTableRecord> style(text->textStyle());
  ASSERT_TRUE(style);
  const ACHAR* styleName = nullptr;
  style->getName(styleName);
  EXPECT_STREQ(styleName, "Notes");
  Opened<AcDbMText> mtext(handle(0x107));
  ASSERT_TRUE(mtext);
  EXPECT_EQ(take(mtext->contents()), "{\\fArial|b1;Room}\\P12 m\xB2");
}

TEST_F(DxfR2000Drawing, BlockReferencesWithAttributes) {
  Opened<AcDbBlockReference> door(handle(0x10D));
  ASSERT_TRUE(door);
  EXPECT_EQ(door->blockTableRecord(), block_named(db(), "Door"));
  EXPECT_NEAR(door->rotation(), std::numbers::pi / 2, 1e-12);
  const std::vector<AcDbObjectId> attributes = door->standinAttributeIds();
  ASSERT_EQ(attributes.size(), 1u);
  Opened<AcDbAttribute> number(attributes[0]);
  ASSERT_TRUE(number);
  EXPECT_STREQ(number->tag(), "NUMBER");
  EXPECT_STREQ(number->textString(), "D7");
  EXPECT_EQ(number->ownerId(), handle(0x10D));
  Opened<AcDbMInsertBlock> array(handle(0x110));
  ASSERT_TRUE(array);
  EXPECT_EQ(array->columns(), 3);
  EXPECT_EQ(array->rows(), 2);
  EXPECT_DOUBLE_EQ(array->rowSpacing(), 3.0);
}

TEST_F(DxfR2000Drawing, BlocksNestedAndExternal) {
  Opened<AcDbBlockTableRecord> door(block_named(db(), "Door"));
  ASSERT_TRUE(door);
  EXPECT_EQ(class_names(entities_of(door->objectId())),
            (std::vector<std::string>{"AcDbLine", "AcDbArc", "AcDbBlockReference", "AcDbAttributeDefinition"}));
  EXPECT_TRUE(door->hasAttributeDefinitions());
  ACHAR* comments = nullptr;
  ASSERT_EQ(door->comments(comments), Acad::eOk);
  EXPECT_EQ(take(comments), "A door with its swing");
  // The block inside the block.
  Opened<AcDbBlockReference> frame(handle(0x59));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->blockTableRecord(), block_named(db(), "Frame"));

  struct BlockCase {
    const char* name;
    bool external;
    bool overlay;
    bool anonymous;
    const char* path;
  };
  constexpr BlockCase blocks[] = {
      {"Door", false, false, false, ""},
      {"Site", true, false, false, "..\\xrefs\\site.dwg"},
      {"Survey", true, true, false, "C:\\survey\\points.dwg"},
      {"*D1", false, false, true, ""},
  };
  for (const BlockCase& row : blocks) {
    SCOPED_TRACE(row.name);
    Opened<AcDbBlockTableRecord> block(block_named(db(), row.name));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->isFromExternalReference(), row.external);
    EXPECT_EQ(block->isFromOverlayReference(), row.overlay);
    EXPECT_EQ(block->isAnonymous(), row.anonymous);
    ACHAR* path = nullptr;
    ASSERT_EQ(block->pathName(path), Acad::eOk);
    EXPECT_EQ(take(path), row.path);
  }
}

TEST_F(DxfR2000Drawing, DimensionsOfEveryType) {
  struct DimensionCase {
    std::uint64_t handle;
    const char* className;
    const char* text;
  };
  constexpr DimensionCase dimensions[] = {
      {0x113, "AcDbRotatedDimension", ""},
      {0x114, "AcDbAlignedDimension", "<> overall"},
      {0x115, "AcDb2LineAngularDimension", ""},
      {0x116, "AcDbDiametricDimension", ""},
      // A single space hides the text: it must survive the reader.
      {0x117, "AcDbRadialDimension", " "},
      {0x118, "AcDb3PointAngularDimension", ""},
      {0x119, "AcDbOrdinateDimension", ""},
  };
  for (const DimensionCase& row : dimensions) {
    SCOPED_TRACE(row.className);
    const AcDbObjectId id = handle(row.handle);
    EXPECT_EQ(class_name(id), row.className);
    Opened<AcDbDimension> dimension(id);
    ASSERT_TRUE(dimension);
    EXPECT_EQ(take(dimension->dimensionText()), row.text);
    Opened<AcDbDimStyleTableRecord> style(dimension->dimensionStyle());
    ASSERT_TRUE(style);
    EXPECT_TRUE(style);
  }
}

TEST_F(DxfR2000Drawing, HatchLoopsOfEveryEdgeType) {
  Opened<AcDbHatch> solid(handle(0x11A));
  ASSERT_TRUE(solid);
  EXPECT_STREQ(solid->patternName(), "SOLID");
  EXPECT_TRUE(solid->isSolidFill());
  ASSERT_EQ(solid->numLoops(), 2);
  EXPECT_EQ(solid->loopTypeAt(0), AcDbHatch::kExternal | AcDbHatch::kPolyline);
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  Adesk::Int32 type = 0;
  ASSERT_EQ(solid->getLoopAt(0, type, vertices, bulges), Acad::eOk);
  EXPECT_EQ(vertices.length(), 4);
  AcGeVoidPointerArray edges;
  AcGeIntArray edgeTypes;
  ASSERT_EQ(solid->getLoopAt(1, type, edges, edgeTypes), Acad::eOk);
  ASSERT_EQ(edgeTypes.length(), 4);
  EXPECT_EQ(edgeTypes[0], AcDbHatch::kLine);
  EXPECT_EQ(edgeTypes[1], AcDbHatch::kCirArc);
  EXPECT_EQ(edgeTypes[2], AcDbHatch::kEllArc);
  EXPECT_EQ(edgeTypes[3], AcDbHatch::kSpline);
  for (int i = 0; i < edges.length(); ++i) delete static_cast<AcGeCurve2d*>(edges[i]);

  Opened<AcDbHatch> pattern(handle(0x11B));
  ASSERT_TRUE(pattern);
  EXPECT_STREQ(pattern->patternName(), "ANSI31");
  EXPECT_FALSE(pattern->isSolidFill());
  EXPECT_TRUE(pattern->associative());
  EXPECT_NEAR(pattern->patternAngle(), 45 * kDegree, 1e-12);
  EXPECT_EQ(pattern->numLoops(), 1);
}

TEST_F(DxfR2000Drawing, ModellerEntitiesAnswerWithAFailure) {
  // Their ACIS data cannot be evaluated here: no made-up number.
  Opened<AcDbRegion> region(handle(0x11C));
  ASSERT_TRUE(region);
  double area = -1.0;
  EXPECT_NE(region->getArea(area), Acad::eOk);
  EXPECT_EQ(area, -1.0);
  Opened<AcDb3dSolid> solid(handle(0x11D));
  ASSERT_TRUE(solid);
  EXPECT_NE(solid->getArea(area), Acad::eOk);
  EXPECT_EQ(area, -1.0);
}

TEST_F(DxfR2000Drawing, PaperSpaceViewports) {
  const std::vector<AcDbObjectId> paper = entities_of(db().paperSpaceId());
  EXPECT_EQ(class_names(paper), (std::vector<std::string>{"AcDbViewport", "AcDbViewport", "AcDbLine"}));
  Opened<AcDbViewport> locked(handle(0x121));
  ASSERT_TRUE(locked);
  EXPECT_TRUE(locked->isLocked());
  EXPECT_DOUBLE_EQ(locked->viewHeight(), 120.0);
  EXPECT_DOUBLE_EQ(locked->height(), 60.0);
  Opened<AcDbViewport> sheet(handle(0x120));
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(sheet->isLocked());
}

TEST_F(DxfR2000Drawing, LayersWithTheirStates) {
  struct LayerCase {
    const char* name;
    int color;
    bool frozen;
    bool off;
    bool locked;
    const char* linetype;
  };
  constexpr LayerCase layers[] = {
      {"0", 7, false, false, false, "Continuous"},
      {"Walls", 1, false, false, false, "DASHED"},
      // A negative colour is a layer that is off.
      {"Hidden", 5, true, true, false, "Continuous"},
      {"Locked", 2, false, false, true, "Continuous"},
  };
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db().getLayerTable(table, AcDb::kForRead), Acad::eOk);
  for (const LayerCase& row : layers) {
    SCOPED_TRACE(row.name);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(table->getAt(row.name, layer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), row.color);
    EXPECT_EQ(layer->isFrozen(), row.frozen);
    EXPECT_EQ(layer->isOff(), row.off);
    EXPECT_EQ(layer->isLocked(), row.locked);
    Opened<AcDbLinetypeTableRecord> linetype(layer->linetypeObjectId());
    const ACHAR* linetypeName = nullptr;
    if (linetype) linetype->getName(linetypeName);
    EXPECT_STREQ(linetypeName, row.linetype);
    layer->close();
  }
  table->close();
  // $CLAYER names the current layer.
  Opened<AcDbLayerTableRecord> current(db().clayer());
  ASSERT_TRUE(current);
  const ACHAR* currentName = nullptr;
  current->getName(currentName);
  EXPECT_STREQ(currentName, "Walls");
}

TEST_F(DxfR2000Drawing, UcsAndActiveView) {
  AcDbUCSTable* ucss = nullptr;
  ASSERT_EQ(db().getSymbolTable(ucss, AcDb::kForRead), Acad::eOk);
  AcDbUCSTableRecord* tilted = nullptr;
  ASSERT_EQ(ucss->getAt("Tilted", tilted, AcDb::kForRead), Acad::eOk);
  expect_point(tilted->origin(), 10, 20, 0);
  tilted->close();
  ucss->close();
  AcDbViewportTable* views = nullptr;
  ASSERT_EQ(db().getSymbolTable(views, AcDb::kForRead), Acad::eOk);
  AcDbViewportTableRecord* active = nullptr;
  ASSERT_EQ(views->getAt("*Active", active, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(active->centerPoint(), AcGePoint2d(100.0, 75.0));
  EXPECT_DOUBLE_EQ(active->height(), 160.0);
  active->close();
  views->close();
}

TEST_F(DxfR2000Drawing, ExtendedDataAndExtensionDictionaries) {
  Opened<AcDbLine> line(handle(0x101));
  ASSERT_TRUE(line);
  resbuf* xdata = line->xData("VISTAMERE_TEST");
  ASSERT_NE(xdata, nullptr);
  std::vector<int> codes;
  for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1002, 1070, 1040, 1002, 1010, 1005}));
  EXPECT_STREQ(xdata->rbnext->resval.rstring, "first line");
  EXPECT_EQ(xdata->rbnext->rbnext->rbnext->resval.rint, 42);
  acutRelRb(xdata);

  Opened<AcDbText> text(handle(0x106));
  ASSERT_TRUE(text);
  resbuf* url = text->xData("PE_URL");
  ASSERT_NE(url, nullptr);
  EXPECT_STREQ(url->rbnext->resval.rstring, "http://example.invalid/plan");
  acutRelRb(url);

  // A dimension's overrides of its style: DIMDEC 3, DIMSCALE 2.
  Opened<AcDbDimension> dimension(handle(0x113));
  ASSERT_TRUE(dimension);
  resbuf* overrides = dimension->xData("ACAD");
  ASSERT_NE(overrides, nullptr);
  std::vector<std::string> groups;
  for (const resbuf* rb = overrides; rb != nullptr; rb = rb->rbnext) {
    std::string value;
    if (rb->restype == 1070) value = std::to_string(rb->resval.rint);
    if (rb->restype == 1040) value = std::to_string(rb->resval.rreal);
    if (rb->restype == 1000 || rb->restype == 1001 || rb->restype == 1002) value = rb->resval.rstring;
    groups.push_back(std::to_string(rb->restype) + " " + value);
  }
  acutRelRb(overrides);
  EXPECT_EQ(groups, (std::vector<std::string>{"1001 ACAD", "1000 DSTYLE", "1002 {", "1070 271", "1070 3",
                                              "1070 40", "1040 2.000000", "1002 }"}));

  Opened<AcDbCircle> circle(handle(0x102));
  ASSERT_TRUE(circle);
  ASSERT_FALSE(circle->extensionDictionary().isNull());
  Opened<AcDbDictionary> dictionary(circle->extensionDictionary());
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(dictionary->ownerId(), circle->objectId());
  AcDbObjectId noteId;
  ASSERT_EQ(dictionary->getAt("VISTAMERE_NOTE", noteId), Acad::eOk);
  EXPECT_EQ(class_name(noteId), "AcDbXrecord");
}

TEST_F(DxfR2000Drawing, NamedObjectDictionary) {
  Opened<AcDbDictionary> nod(db().namedObjectsDictionaryId());
  ASSERT_TRUE(nod);
  EXPECT_EQ(handle_text(nod->objectId()), "C");
  for (const char* name : {"ACAD_GROUP", "ACAD_IMAGE_DICT", "VISTAMERE_SETTINGS"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(nod->has(name));
  }
  AcDbObjectId settings;
  ASSERT_EQ(nod->getAt("VISTAMERE_SETTINGS", settings), Acad::eOk);
  Opened<AcDbXrecord> xrecord(settings);
  ASSERT_TRUE(xrecord);
  EXPECT_EQ(xrecord->ownerId(), nod->objectId());
}

// ---- R12: no handles, no subclass markers, $MODEL_SPACE.

TEST(DxfR12Drawing, ReadsTheOldForm) {
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db = read_fixture("r12.dxf", 1252, &info);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(info.version, "AC1009");
  EXPECT_EQ(db->variables().lunits(), 4);
  EXPECT_NEAR(db->variables().angbase(), std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(db->variables().angdir(), 1);

  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  EXPECT_EQ(class_names(model),
            (std::vector<std::string>{"AcDbLine", "AcDbCircle", "AcDbArc", "AcDbPoint", "AcDbText",
                                      "AcDb2dPolyline", "AcDb3dPolyline", "AcDbPolyFaceMesh",
                                      "AcDbBlockReference", "AcDbRotatedDimension", "AcDbFace", "AcDbCircle"}));
  EXPECT_EQ(info.skippedRecords, 0u);
  EXPECT_EQ(class_names(entities_of(db->paperSpaceId())), (std::vector<std::string>{"AcDbLine"}));
  // Objects of a file without handles get handles of their own, all
  // different.
  std::vector<std::string> handles;
  for (AcDbObjectId id : model) handles.push_back(handle_text(id));
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());

  Opened<AcDbCircle> circle(model[1]);
  ASSERT_TRUE(circle);
  EXPECT_EQ(take(circle->layer()), "WALLS");
  EXPECT_EQ(circle->colorIndex(), 3);
  Opened<AcDb2dPolyline> polyline(model[5]);
  ASSERT_TRUE(polyline);
  EXPECT_TRUE(polyline->isClosed());
  ASSERT_EQ(polyline->standinVertexIds().size(), 3u);
  Opened<AcDb2dVertex> second(polyline->standinVertexIds()[1]);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->bulge(), 1.0);
  Opened<AcDb3dPolyline> polyline3d(model[6]);
  ASSERT_TRUE(polyline3d);
  EXPECT_EQ(polyline3d->standinVertexIds().size(), 2u);

  Opened<AcDbBlockReference> chair(model[8]);
  ASSERT_TRUE(chair);
  EXPECT_EQ(chair->blockTableRecord(), block_named(*db, "CHAIR"));
  EXPECT_NEAR(chair->rotation(), std::numbers::pi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(chair->scaleFactors().sx, 2.0);
  ASSERT_EQ(chair->standinAttributeIds().size(), 1u);
  Opened<AcDbAttribute> material(chair->standinAttributeIds()[0]);
  ASSERT_TRUE(material);
  EXPECT_STREQ(material->textString(), "walnut");

  Opened<AcDbCircle> noted(model[11]);
  ASSERT_TRUE(noted);
  resbuf* xdata = noted->xData("VISTAMERE_TEST");
  ASSERT_NE(xdata, nullptr);
  EXPECT_STREQ(xdata->rbnext->resval.rstring, "r12 note");
  acutRelRb(xdata);

  // The locked layer that is off.
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* notes = nullptr;
  ASSERT_EQ(layers->getAt("NOTES", notes, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(notes->isOff());
  EXPECT_TRUE(notes->isLocked());
  notes->close();
  layers->close();
}

// ---- R14: lightweight polylines, splines, ellipses, MTEXT in chunks.

TEST(DxfR14Drawing, ReadsCurvesAndTextOfR14) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("r14.dxf");
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(class_names(model),
            (std::vector<std::string>{"AcDbPolyline", "AcDbSpline", "AcDbEllipse", "AcDbMText"}));
  Opened<AcDbPolyline> polyline(model[0]);
  ASSERT_TRUE(polyline);
  EXPECT_TRUE(polyline->isClosed());
  double bulge = 0.0;
  ASSERT_EQ(polyline->getBulgeAt(1, bulge), Acad::eOk);
  EXPECT_DOUBLE_EQ(bulge, 1.0);
  Opened<AcDbSpline> spline(model[1]);
  ASSERT_TRUE(spline);
  EXPECT_EQ(spline->degree(), 3);
  ASSERT_EQ(spline->numControlPoints(), 4);
  AcGePoint3d control;
  ASSERT_EQ(spline->getControlPointAt(1, control), Acad::eOk);
  expect_point(control, 1, 2, 0);
  Opened<AcDbEllipse> ellipse(model[2]);
  ASSERT_TRUE(ellipse);
  EXPECT_NEAR(ellipse->endAngle(), std::numbers::pi, 1e-12);
  // The 3 chunks come before the final 1 group.
  Opened<AcDbMText> mtext(model[3]);
  ASSERT_TRUE(mtext);
  EXPECT_EQ(take(mtext->contents()), "First part of a long note that ends here.\\PSecond line");
  // "*MODEL_SPACE" in capitals is model space.
  EXPECT_EQ(handle_text(db->modelSpaceId()), "1F");
}

// ---- R2007: UTF-8 strings, true colours.

struct Utf8Case {
  const char* name;
  unsigned codePage;
  const char* layer;
  const char* text;
};

TEST(DxfR2007Drawing, Utf8StringsInEitherHostCodePage) {
  const Utf8Case cases[] = {
      {"english host", 1252, "\\U+5899", "\\U+4E2D\\U+6587 Gr\xF6\xDF" "e 20\xB0"},
      {"chinese host", 936, "\xC7\xBD", "\xD6\xD0\xCE\xC4 Gr\\U+00F6\\U+00DFe 20\xA1\xE3"},
  };
  for (const Utf8Case& row : cases) {
    SCOPED_TRACE(row.name);
    DxfFileInfo info;
    std::unique_ptr<AcDbDatabase> db = read_fixture("r2007.dxf", row.codePage, &info);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(info.sourceCodePage, 65001u);
    const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
    ASSERT_EQ(model.size(), 3u);
    Opened<AcDbText> text(model[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(take(text->layer()), row.layer);
    EXPECT_STREQ(text->textString(), row.text);
  }
}

TEST(DxfR2007Drawing, TrueColoursOfEntitiesAndLayers) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("r2007.dxf");
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_FALSE(model.empty());
  Opened<AcDbLine> line(model[0]);
  ASSERT_TRUE(line);
  const AcCmColor color = line->color();
  EXPECT_TRUE(color.isByColor());
  EXPECT_EQ(color.red(), 255);
  EXPECT_EQ(color.green(), 128);
  EXPECT_EQ(color.blue(), 0);
  EXPECT_EQ(line->lineWeight(), AcDb::kLnWt025);
  Opened<AcDbLayerTableRecord> layer(line->layerId());
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->color().isByColor());
}

// ---- R2018: tables, embedded objects, modeller data elsewhere.

TEST(DxfR2018Drawing, ReadsWhatTheStandInHasClassesFor) {
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db = read_fixture("r2018.dxf", 1252, &info);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(info.version, "AC1032");
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  std::vector<std::string> names = class_names(model);
  // The table exists only where the host has the table module (release
  // 16); ARC_DIMENSION has no class in these releases.
  names.erase(std::remove(names.begin(), names.end(), "AcDbTable"), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AcDbRegion", "AcDb3dSolid", "AcDbMText", "AcDbLine"}));
  Opened<AcDbMText> mtext(id_of_handle(*db, 0x103));
  ASSERT_TRUE(mtext);
  EXPECT_EQ(take(mtext->contents()), "Two columns");
  Opened<AcDbRegion> region(id_of_handle(*db, 0x100));
  ASSERT_TRUE(region);
  double area = -1.0;
  EXPECT_NE(region->getArea(area), Acad::eOk);
}

// Without a code page given, strings follow the host's UI language.
TEST(DxfR2007Drawing, StringsFollowTheHostLanguageByDefault) {
  ASSERT_TRUE(SetUiLanguage(2052));
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db = read_fixture("r2007.dxf", 0, &info);
  SetUiLanguage(1033);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(info.targetCodePage, 936u);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 3u);
  Opened<AcDbText> text(model[1]);
  ASSERT_TRUE(text);
  EXPECT_EQ(take(text->layer()), "\xC7\xBD");
}

// ---- ANSI_936: double-byte text, \M+ escapes.

struct CodePage936Case {
  const char* name;
  unsigned codePage;
  const char* layer;
  const char* text;
};

TEST(DxfAnsi936Drawing, DoubleByteTextInEitherHostCodePage) {
  const CodePage936Case cases[] = {
      {"chinese host keeps the bytes", 936, "\xC7\xBD\xCC\xE5",
       "\xC3\xC5\xB4\xB0\xB1\xED \xD6\xD0 Gr\\U+00F6\\U+00DFe"},
      // Characters the host's code page lacks become \U+ escapes; the file's
      // own \M+ escape stays as it is written.
      {"english host keeps escapes", 1252, "\\U+5899\\U+4F53",
       "\\U+95E8\\U+7A97\\U+8868 \\M+5D6D0 Gr\xF6\xDF" "e"},
  };
  for (const CodePage936Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db = read_fixture("ansi936.dxf", row.codePage);
    ASSERT_NE(db, nullptr);
    const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
    ASSERT_EQ(model.size(), 1u);
    Opened<AcDbText> text(model[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(take(text->layer()), row.layer);
    EXPECT_STREQ(text->textString(), row.text);
  }
}

// ---- Drawings as other programs write them.

std::string record_name(AcDbObjectId id) {
  Opened<AcDbSymbolTableRecord> record(id);
  if (!record) return "(none)";
  const ACHAR* name = nullptr;
  record->getName(name);
  return name != nullptr ? name : "(null)";
}

// Colour-book colours (420 and 430, which is a string), a transparency
// (440) and a gradient (450 to 470) as AutoCAD writes them: the colour's
// book and name are kept where the host keeps them, on its AcCmColor.
TEST(DxfColourBooks, LayersAndEntitiesKeepTheirBookColours) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("colour_books.dxf");
  ASSERT_NE(db, nullptr);
  struct LayerCase {
    const char* name;
    std::uint64_t handle;
    Adesk::UInt32 rgb;
    const char* colorName;
    const char* bookName;
  };
  constexpr LayerCase layers[] = {
      {"book and colour", 0x40, 0x1E3D6B, "RAL 5003", "RAL CLASSIC"},
      {"a colour name alone", 0x41, 0x2874B2, "RAL|Blue", ""},
  };
  for (const LayerCase& row : layers) {
    SCOPED_TRACE(row.name);
    Opened<AcDbLayerTableRecord> layer(id_of_handle(*db, row.handle));
    ASSERT_TRUE(layer);
    AcCmColor color = layer->color();
    EXPECT_TRUE(color.isByColor());
    EXPECT_EQ(color.rgb(), row.rgb);
    EXPECT_STREQ(color.colorName(), row.colorName);
    EXPECT_STREQ(color.bookName(), row.bookName);
    EXPECT_STREQ(color.colorNameForDisplay(), row.colorName);
  }
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(class_names(model), (std::vector<std::string>{"AcDbLine", "AcDbHatch"}));
  Opened<AcDbLine> line(model[0]);
  ASSERT_TRUE(line);
  AcCmColor color = line->color();
  EXPECT_EQ(color.rgb(), 0xA02128u);
  EXPECT_STREQ(color.colorName(), "RAL 3020");
  EXPECT_STREQ(color.bookName(), "RAL CLASSIC");
  EXPECT_EQ(take(line->layer()), "Facade");
  Opened<AcDbHatch> gradient(model[1]);
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->numLoops(), 1);
}

// dxflib (LibreCAD 2, QCad) writes an entity's layer, colour, lineweight
// and linetype after the marker of its class: they are the entity's as if
// they stood in its AcDbEntity data.
TEST(DxfDxflibDrawing, CommonGroupsAfterTheClassMarker) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("dxflib.dxf");
  ASSERT_NE(db, nullptr);
  struct EntityCase {
    const char* name;
    std::uint64_t handle;
    const char* layer;
    Adesk::UInt16 color;
    AcDb::LineWeight lineWeight;
    const char* linetype;
    double linetypeScale;
  };
  constexpr EntityCase cases[] = {
      {"line", 0x30, "help-lines", 1, AcDb::kLnWt050, "DASHED", 1.0},
      // The values that mean "by layer", and a linetype scale.
      {"circle", 0x31, "0", 256, AcDb::kLnWtByLayer, "ByLayer", 2.0},
      // Two class levels: the groups stand in the first.
      {"arc", 0x32, "help-lines", 3, AcDb::kLnWt018, "ByLayer", 1.0},
  };
  for (const EntityCase& row : cases) {
    SCOPED_TRACE(row.name);
    Opened<AcDbEntity> entity(id_of_handle(*db, row.handle));
    ASSERT_TRUE(entity);
    EXPECT_EQ(take(entity->layer()), row.layer);
    EXPECT_EQ(entity->colorIndex(), row.color);
    EXPECT_EQ(entity->lineWeight(), row.lineWeight);
    EXPECT_EQ(take(entity->linetype()), row.linetype);
    EXPECT_DOUBLE_EQ(entity->linetypeScale(), row.linetypeScale);
  }
  Opened<AcDbArc> arc(id_of_handle(*db, 0x32));
  ASSERT_TRUE(arc);
  EXPECT_DOUBLE_EQ(arc->radius(), 4.0);
  EXPECT_NEAR(arc->endAngle(), std::numbers::pi / 2, 1e-12);
}

// A \U+ escape the host's code page cannot hold is stored as the file
// writes it, in lower case too; one it can hold becomes its character.
TEST(DxfDxflibDrawing, EscapesAreKeptAsWritten) {
  struct EscapeCase {
    const char* name;
    unsigned codePage;
    const char* contents;
  };
  const EscapeCase cases[] = {
      {"english host", 1252, "\\U+03a9 = 5 k\\U+03a9, \\U+0434\\U+0430\\U+0442\\U+0430"},
      {"russian host", 1251, "\\U+03a9 = 5 k\\U+03a9, \xE4\xE0\xF2\xE0"},
  };
  for (const EscapeCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDatabase> db = read_fixture("dxflib.dxf", row.codePage);
    ASSERT_NE(db, nullptr);
    Opened<AcDbMText> mtext(id_of_handle(*db, 0x33));
    ASSERT_TRUE(mtext);
    EXPECT_EQ(take(mtext->contents()), row.contents);
  }
}

// Entities whose values the host refuses are left out, each with a warning
// that names its line and why; the drawing opens with the rest.
TEST(DxfInvalidValues, LeavesOutWhatTheHostRefusesAndOpensTheRest) {
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db = read_fixture("invalid_values.dxf", 1252, &info);
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  EXPECT_EQ(class_names(model), (std::vector<std::string>{"AcDbLine", "AcDbLine"}));
  std::vector<std::string> warnings;
  for (const DxfSkippedEntity& skipped : info.skippedEntities) {
    const std::string message = skipped.message();
    warnings.push_back(message.substr(message.find_last_of('/') + 1));
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "invalid_values.dxf:259: ARC skipped: expected a value ARC accepts for group 40, "
                          "found \"0.0\"",
                          "invalid_values.dxf:287: CIRCLE skipped: expected a value CIRCLE accepts for group "
                          "210, found \"0.0\"",
                          "invalid_values.dxf:293: SPLINE skipped: expected values SPLINE accepts together, "
                          "found the groups of its record",
                          // The face's vertex leaves its mesh out, vertices and all.
                          "invalid_values.dxf:479: POLYLINE skipped: expected a value VERTEX accepts for group "
                          "72, found \"-32768\"",
                      }));
  EXPECT_EQ(countSkippedEntities(info.skippedEntities),
            "1 ARC (a value ARC accepts for group 40), 1 CIRCLE (a value CIRCLE accepts for group 210), "
            "1 SPLINE (values SPLINE accepts together), 1 POLYLINE (a value VERTEX accepts for group 72)");
  EXPECT_EQ(info.skippedRecords, 0u);
  // The refused entities and the mesh's vertices (its SEQEND has no object).
  for (std::uint64_t handle = 0x31; handle <= 0x38; ++handle) {
    SCOPED_TRACE(handle);
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenObject(object, id_of_handle(*db, handle), AcDb::kForRead), Acad::eWasErased);
  }
}

// A text, attribute or dimension without its style group has the drawing's
// STANDARD record, found by name in any case and shown as the record spells
// it; a drawing without one gets the record a new drawing has.
TEST(DxfNoStyles, MissingStyleGroupsNameTheStandardRecord) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("no_styles.dxf");
  ASSERT_NE(db, nullptr);
  auto text_style = [&](std::uint64_t handle) {
    Opened<AcDbText> text(id_of_handle(*db, handle));
    return text ? record_name(text->textStyle()) : std::string("(no text)");
  };
  EXPECT_EQ(text_style(0x30), "Standard");
  EXPECT_EQ(text_style(0x31), "Notes");
  EXPECT_EQ(text_style(0x34), "Standard");  // the attribute
  EXPECT_EQ(text_style(0x54), "Standard");  // the attribute definition
  {
    Opened<AcDbMText> mtext(id_of_handle(*db, 0x32));
    ASSERT_TRUE(mtext);
    EXPECT_EQ(record_name(mtext->textStyle()), "Standard");
    Opened<AcDbDimension> dimension(id_of_handle(*db, 0x36));
    ASSERT_TRUE(dimension);
    EXPECT_EQ(record_name(dimension->dimensionStyle()), "standard");
  }

  const std::string r12 = test::dxf_text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, "0"}, {10, "0"},
                                          {20, "0"}, {40, "1"}, {1, "alone"}, {0, "ENDSEC"}, {0, "EOF"}});
  std::unique_ptr<AcDbDatabase> bare;
  DxfReadError error;
  ASSERT_EQ(readDxfMemory(r12, "bare.dxf", bare, &error), Acad::eOk) << error.message();
  const std::vector<AcDbObjectId> model = entities_of(bare->modelSpaceId());
  ASSERT_EQ(model.size(), 1u);
  Opened<AcDbText> text(model[0]);
  ASSERT_TRUE(text);
  EXPECT_EQ(record_name(text->textStyle()), "Standard");
  EXPECT_EQ(text->textStyle(), bare->textstyle());
}

}  // namespace
}  // namespace standin
