// Faces, meshes and layouts read from the fixture files, asserted through
// the calls the module makes: 3DFACE corners and hidden edges, the grid of
// a polygon mesh, the positions and faces of a polyface mesh (R2000 and R12
// forms), the layouts with their blocks and plot settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/db/entities/face.h"
#include "cad/db/entities/mesh_vertex.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/layout.h"
#include "cad/db/objects/plot_settings.h"
#include "drawing_queries.h"

namespace standin {
namespace {

using test::block_named;
using test::class_name;
using test::class_names;
using test::entities_of;
using test::id_of_handle;
using test::Opened;
using test::read_fixture;

void expect_point(const AcGePoint3d& actual, const AcGePoint3d& expected) {
  EXPECT_TRUE(actual.isEqualTo(expected)) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The ids an owner's vertex iterator walks.
template <class Mesh>
std::vector<AcDbObjectId> vertices_of(const Mesh& mesh) {
  std::vector<AcDbObjectId> ids;
  std::unique_ptr<AcDbObjectIterator> it(mesh.vertexIterator());
  if (it == nullptr) return ids;
  for (it->start(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}

class DxfMeshesDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_db = read_fixture("meshes.dxf", 1252, &s_info).release(); }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_db, nullptr); }
  AcDbDatabase& db() { return *s_db; }
  AcDbObjectId handle(std::uint64_t value) { return id_of_handle(*s_db, value); }
  // The object a dictionary of the named-object dictionary holds.
  AcDbObjectId entry(const char* dictionary, const char* name) {
    Opened<AcDbDictionary> nod(db().namedObjectsDictionaryId());
    AcDbObjectId dictionaryId;
    if (!nod || nod->getAt(dictionary, dictionaryId) != Acad::eOk) return AcDbObjectId();
    Opened<AcDbDictionary> entries(dictionaryId);
    AcDbObjectId id;
    if (entries) entries->getAt(name, id);
    return id;
  }

  static AcDbDatabase* s_db;
  static DxfFileInfo s_info;
};
AcDbDatabase* DxfMeshesDrawing::s_db = nullptr;
DxfFileInfo DxfMeshesDrawing::s_info;

TEST_F(DxfMeshesDrawing, KeepsEveryFaceAndMeshWithTheirVertices) {
  EXPECT_EQ(class_names(entities_of(db().modelSpaceId())),
            (std::vector<std::string>{"AcDbFace", "AcDbFace", "AcDbPolygonMesh", "AcDbPolyFaceMesh"}));
  EXPECT_EQ(s_info.skippedRecords, 0u);
}

TEST_F(DxfMeshesDrawing, FaceCornersAndHiddenEdges) {
  struct Row {
    const char* name;
    std::uint64_t handle;
    AcGePoint3d corners[4];
    bool visible[4];
  };
  const Row rows[] = {
      {"four corners, edges 0 and 2 hidden (70 = 5)", 0x100,
       {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 2}}, {false, true, false, true}},
      {"three corners given: the fourth is the third", 0x101,
       {{10, 0, 0}, {12, 0, 0}, {11, 2, 0}, {11, 2, 0}}, {true, true, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Opened<AcDbFace> face(handle(row.handle));
    ASSERT_TRUE(face);
    EXPECT_EQ(test::take(face->layer()), "Mesh");
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      AcGePoint3d corner;
      ASSERT_EQ(face->getVertexAt(i, corner), Acad::eOk);
      expect_point(corner, row.corners[i]);
      Adesk::Boolean visible = !row.visible[i];
      ASSERT_EQ(face->isEdgeVisibleAt(i, visible), Acad::eOk);
      EXPECT_EQ(visible, row.visible[i]);
    }
  }
  Opened<AcDbFace> face(handle(0x100));
  AcDbExtents extents;
  ASSERT_EQ(face->getGeomExtents(extents), Acad::eOk);
  expect_point(extents.minPoint(), {0, 0, 0});
  expect_point(extents.maxPoint(), {4, 3, 2});
}

TEST_F(DxfMeshesDrawing, PolygonMeshIsAGridOfItsVertices) {
  Opened<AcDbPolygonMesh> mesh(handle(0x102));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->mSize(), 3);
  EXPECT_EQ(mesh->nSize(), 4);
  EXPECT_FALSE(mesh->isMClosed());
  EXPECT_TRUE(mesh->isNClosed());
  EXPECT_EQ(mesh->polyMeshType(), AcDb::kSimpleMesh);
  EXPECT_EQ(mesh->mSurfaceDensity(), 0);
  const std::vector<AcDbObjectId> vertices = vertices_of(*mesh.get());
  ASSERT_EQ(vertices.size(), 12u);
  // Row after row: vertex (m, n) is at (2n, 3m, m).
  for (int m = 0; m < 3; ++m) {
    for (int n = 0; n < 4; ++n) {
      SCOPED_TRACE(testing::Message() << "vertex " << m << "," << n);
      AcDbPolygonMeshVertex* vertex = nullptr;
      ASSERT_EQ(mesh->openVertex(vertex, vertices[static_cast<std::size_t>(m * 4 + n)], AcDb::kForRead),
                Acad::eOk);
      expect_point(vertex->position(), {2.0 * n, 3.0 * m, double(m)});
      EXPECT_EQ(vertex->vertexType(), AcDb::k3dSimpleVertex);
      EXPECT_EQ(vertex->ownerId(), mesh->objectId());
      vertex->close();
    }
  }
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  expect_point(extents.minPoint(), {0, 0, 0});
  expect_point(extents.maxPoint(), {6, 6, 2});
}

TEST_F(DxfMeshesDrawing, PolyFaceMeshHasItsPositionsThenItsFaces) {
  Opened<AcDbPolyFaceMesh> mesh(handle(0x120));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->numVertices(), 4);
  EXPECT_EQ(mesh->numFaces(), 2);
  const std::vector<AcDbObjectId> vertices = vertices_of(*mesh.get());
  EXPECT_EQ(class_names(vertices),
            (std::vector<std::string>{"AcDbPolyFaceMeshVertex", "AcDbPolyFaceMeshVertex", "AcDbPolyFaceMeshVertex",
                                      "AcDbPolyFaceMeshVertex", "AcDbFaceRecord", "AcDbFaceRecord"}));
  ASSERT_EQ(vertices.size(), 6u);
  Opened<AcDbPolyFaceMeshVertex> fourth(vertices[3]);
  ASSERT_TRUE(fourth);
  expect_point(fourth->position(), {0, 10, 5});

  // 71..74 of the file: (1, 2, -3) and (-1, 3, 4).
  struct Row {
    const char* name;
    std::size_t at;
    Adesk::Int16 corners[4];
    bool visible[4];
  };
  const Row rows[] = {
      {"first face hides the edge from position 3 back to 1", 4, {1, 2, 3, 0}, {true, true, false, true}},
      {"second face hides the edge from position 1 to 3", 5, {1, 3, 4, 0}, {false, true, true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Opened<AcDbFaceRecord> face(vertices[row.at]);
    ASSERT_TRUE(face);
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      Adesk::Int16 corner = -1;
      ASSERT_EQ(face->getVertexAt(i, corner), Acad::eOk);
      EXPECT_EQ(corner, row.corners[i]);
      Adesk::Boolean visible = !row.visible[i];
      ASSERT_EQ(face->isEdgeVisibleAt(i, visible), Acad::eOk);
      EXPECT_EQ(visible, row.visible[i]);
    }
  }
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  expect_point(extents.minPoint(), {0, 0, 0});
  expect_point(extents.maxPoint(), {10, 10, 5});
}

TEST_F(DxfMeshesDrawing, BlockHoldsItsMeshWithTheMeshVertices) {
  const std::vector<AcDbObjectId> tent = entities_of(block_named(db(), "Tent"));
  ASSERT_EQ(class_names(tent), (std::vector<std::string>{"AcDbPolyFaceMesh"}));
  Opened<AcDbPolyFaceMesh> mesh(tent[0]);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->numVertices(), 3);
  EXPECT_EQ(mesh->numFaces(), 2);
  for (AcDbObjectId id : vertices_of(*mesh.get())) {
    Opened<AcDbVertex> vertex(id);
    ASSERT_TRUE(vertex);
    EXPECT_EQ(vertex->ownerId(), mesh->objectId());
  }
}

TEST_F(DxfMeshesDrawing, LayoutsNameTheirBlocksInTabOrder) {
  struct Row {
    const char* name;
    const char* block;
    int tabOrder;
    bool modelType;
  };
  constexpr Row rows[] = {
      {"Model", ACDB_MODEL_SPACE, 0, true},
      {"Layout1", ACDB_PAPER_SPACE, 1, false},
      {"Sheet B", "*Paper_Space0", 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Opened<AcDbLayout> layout(entry("ACAD_LAYOUT", row.name));
    ASSERT_TRUE(layout);
    const ACHAR* name = nullptr;
    ASSERT_EQ(layout->getLayoutName(name), Acad::eOk);
    EXPECT_STREQ(name, row.name);
    EXPECT_EQ(layout->getTabOrder(), row.tabOrder);
    EXPECT_EQ(layout->getBlockTableRecordId(), block_named(db(), row.block));
    EXPECT_EQ(layout->modelType(), row.modelType);
  }
}

TEST_F(DxfMeshesDrawing, LayoutKeepsItsLimitsExtentsViewportAndPlotSettings) {
  Opened<AcDbLayout> layout(entry("ACAD_LAYOUT", "Layout1"));
  ASSERT_TRUE(layout);
  AcGePoint2d limMin, limMax;
  layout->getLimits(limMin, limMax);
  EXPECT_EQ(limMin, AcGePoint2d(0, 0));
  EXPECT_EQ(limMax, AcGePoint2d(420, 297));
  AcGePoint3d extMin, extMax;
  layout->getExtents(extMin, extMax);
  expect_point(extMin, {10, 20, 0});
  expect_point(extMax, {400, 280, 0});
  expect_point(layout->standinInsertionBase(), {5, 6, 0});
  EXPECT_EQ(layout->standinLastActiveViewportId(), handle(0x140));
  EXPECT_EQ(class_name(layout->standinLastActiveViewportId()), "AcDbViewport");

  const ACHAR* text = nullptr;
  ASSERT_EQ(layout->getPlotCfgName(text), Acad::eOk);
  EXPECT_STREQ(text, "DWF6 ePlot.pc3");
  ASSERT_EQ(layout->getCanonicalMediaName(text), Acad::eOk);
  EXPECT_STREQ(text, "ISO_A3_(420.00_x_297.00_MM)");
  ASSERT_EQ(layout->getCurrentStyleSheet(text), Acad::eOk);
  EXPECT_STREQ(text, "monochrome.ctb");
  double width = 0, height = 0;
  layout->getPlotPaperSize(width, height);
  EXPECT_DOUBLE_EQ(width, 420.0);
  EXPECT_DOUBLE_EQ(height, 297.0);
  double left = 0, bottom = 0, right = 0, top = 0;
  layout->getPlotPaperMargins(left, bottom, right, top);
  EXPECT_DOUBLE_EQ(left, 7.5);
  EXPECT_DOUBLE_EQ(top, 20.0);
  double numerator = 0, denominator = 0;
  layout->getCustomPrintScale(numerator, denominator);
  EXPECT_DOUBLE_EQ(denominator, 50.0);
  EXPECT_EQ(layout->plotPaperUnits(), AcDbPlotSettings::kMillimeters);
  EXPECT_EQ(layout->plotRotation(), AcDbPlotSettings::k90degrees);
  EXPECT_EQ(layout->plotType(), AcDbPlotSettings::kLayout);

  // A layout written without its plot settings has the defaults.
  Opened<AcDbLayout> bare(entry("ACAD_LAYOUT", "Sheet B"));
  ASSERT_TRUE(bare);
  ASSERT_EQ(bare->getPlotCfgName(text), Acad::eOk);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(bare->plotPaperUnits(), AcDbPlotSettings::kInches);
  bare->getExtents(extMin, extMax);
  EXPECT_GT(extMin.x, extMax.x);
  EXPECT_TRUE(bare->standinLastActiveViewportId().isNull());
}

TEST_F(DxfMeshesDrawing, NamedPageSetupIsPlotSettingsOnly) {
  const AcDbObjectId id = entry("ACAD_PLOTSETTINGS", "A3 draft");
  EXPECT_EQ(class_name(id), "AcDbPlotSettings");
  Opened<AcDbPlotSettings> settings(id);
  ASSERT_TRUE(settings);
  const ACHAR* name = nullptr;
  ASSERT_EQ(settings->getPlotSettingsName(name), Acad::eOk);
  EXPECT_STREQ(name, "A3 draft");
  EXPECT_EQ(settings->plotRotation(), AcDbPlotSettings::k90degrees);
}

// R12: no markers, no handles; the vertex flags alone tell positions from
// faces.
TEST(DxfR12Meshes, ReadsThePolyfaceMeshAndTheFace) {
  std::unique_ptr<AcDbDatabase> db = read_fixture("r12.dxf");
  ASSERT_NE(db, nullptr);
  const std::vector<AcDbObjectId> model = entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 12u);
  Opened<AcDbPolyFaceMesh> mesh(model[7]);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->numVertices(), 3);
  EXPECT_EQ(mesh->numFaces(), 1);
  const std::vector<AcDbObjectId> vertices = vertices_of(*mesh.get());
  ASSERT_EQ(vertices.size(), 4u);
  Opened<AcDbFaceRecord> face(vertices[3]);
  ASSERT_TRUE(face);
  Adesk::Int16 corner = 0;
  ASSERT_EQ(face->getVertexAt(2, corner), Acad::eOk);
  EXPECT_EQ(corner, 3);

  Opened<AcDbFace> face3d(model[10]);
  ASSERT_TRUE(face3d);
  AcGePoint3d fourth;
  ASSERT_EQ(face3d->getVertexAt(3, fourth), Acad::eOk);
  expect_point(fourth, {0, 1, 0});
}

}  // namespace
}  // namespace standin
