// The mesh polylines: a face record's corners and hidden edges, polyface
// and polygon meshes made by a program (vertices appended before and after
// the mesh joins the drawing), the edges a pick sees, walking them with
// acdbEntNext, and their transformation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/mesh_vertex.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/rx/rx_class.h"

namespace {

std::vector<AcDbObjectId> vertex_ids(AcDbObjectIterator* it) {
  std::vector<AcDbObjectId> ids;
  std::unique_ptr<AcDbObjectIterator> owned(it);
  if (it == nullptr) return ids;
  for (it->start(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}

TEST(DbFaceRecord, CornersKeepTheirNumberAndEdgesTheirVisibility) {
  struct Row {
    const char* name;
    Adesk::Int16 given[4];
    Adesk::Int16 corners[4];
    bool visible[4];
  };
  constexpr Row kRows[] = {
      {"a triangle", {1, 2, 3, 0}, {1, 2, 3, 0}, {true, true, true, true}},
      // As DXF writes them: a negative corner hides the edge from it.
      {"negative corners hide their edges", {-4, 5, -6, 7}, {4, 5, 6, 7}, {false, true, false, true}},
      {"the largest number", {32767, 1, 2, 0}, {32767, 1, 2, 0}, {true, true, true, true}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    AcDbFaceRecord face(row.given[0], row.given[1], row.given[2], row.given[3]);
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      Adesk::Int16 corner = -1;
      ASSERT_EQ(face.getVertexAt(i, corner), Acad::eOk);
      EXPECT_EQ(corner, row.corners[i]) << "corner " << i;
      Adesk::Boolean visible = !row.visible[i];
      ASSERT_EQ(face.isEdgeVisibleAt(i, visible), Acad::eOk);
      EXPECT_EQ(visible, row.visible[i]) << "edge " << i;
    }
  }
}

TEST(DbFaceRecord, SettersCheckTheirIndexAndValue) {
  AcDbFaceRecord face(1, 2, 3, 4, Adesk::kTrue, Adesk::kFalse);
  EXPECT_EQ(face.setVertexAt(0, -32768), Acad::eInvalidInput);
  EXPECT_EQ(face.setVertexAt(4, 1), Acad::eInvalidIndex);
  EXPECT_EQ(face.makeEdgeInvisibleAt(4), Acad::eInvalidIndex);
  Adesk::Int16 corner = 0;
  ASSERT_EQ(face.getVertexAt(0, corner), Acad::eOk);
  EXPECT_EQ(corner, 1);
  corner = 9;
  EXPECT_EQ(face.getVertexAt(4, corner), Acad::eInvalidIndex);
  EXPECT_EQ(corner, 9);
  // A new number leaves the edge's visibility alone.
  ASSERT_EQ(face.setVertexAt(1, 7), Acad::eOk);
  Adesk::Boolean visible = true;
  ASSERT_EQ(face.isEdgeVisibleAt(1, visible), Acad::eOk);
  EXPECT_FALSE(visible);
  ASSERT_EQ(face.makeEdgeVisibleAt(1), Acad::eOk);
  ASSERT_EQ(face.isEdgeVisibleAt(1, visible), Acad::eOk);
  EXPECT_TRUE(visible);
}

// A square of two triangles sharing the hidden diagonal from 1 to 3, with
// one position appended before the mesh joins the drawing and the rest
// after.
class DbPolyFaceMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* mesh = new AcDbPolyFaceMesh();
    ASSERT_EQ(mesh->appendVertex(new AcDbPolyFaceMeshVertex({0, 0, 0})), Acad::eOk);
    m_id = m_builder.add(mesh);
    ASSERT_EQ(acdbOpenObject(mesh, m_id, AcDb::kForWrite), Acad::eOk);
    for (const AcGePoint3d& p : {AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0), AcGePoint3d(0, 4, 2)}) {
      AcDbObjectId id;
      auto* vertex = new AcDbPolyFaceMeshVertex(p);
      ASSERT_EQ(mesh->appendVertex(id, vertex), Acad::eOk);
      vertex->close();
    }
    for (auto* face : {new AcDbFaceRecord(1, 2, -3, 0), new AcDbFaceRecord(-1, 3, 4, 0)}) {
      AcDbObjectId id;
      ASSERT_EQ(mesh->appendFaceRecord(id, face), Acad::eOk);
      face->close();
    }
    mesh->close();
  }
  standin::DrawingBuilder m_builder;
  AcDbObjectId m_id;
};

TEST_F(DbPolyFaceMesh, CountsAndWalksItsPositionsThenItsFaces) {
  AcDbPolyFaceMesh* mesh = nullptr;
  ASSERT_EQ(acdbOpenObject(mesh, m_id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(mesh->numVertices(), 4);
  EXPECT_EQ(mesh->numFaces(), 2);
  const std::vector<AcDbObjectId> ids = vertex_ids(mesh->vertexIterator());
  ASSERT_EQ(ids.size(), 6u);
  std::vector<std::string> classes;
  for (AcDbObjectId id : ids) classes.push_back(id.objectClass()->name());
  EXPECT_EQ(classes, (std::vector<std::string>{"AcDbPolyFaceMeshVertex", "AcDbPolyFaceMeshVertex",
                                                "AcDbPolyFaceMeshVertex", "AcDbPolyFaceMeshVertex",
                                                "AcDbFaceRecord", "AcDbFaceRecord"}));
  AcDbVertex* first = nullptr;
  ASSERT_EQ(mesh->openVertex(first, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(first->ownerId(), m_id);
  first->close();
  // A vertex of another owner is not the mesh's to open.
  AcDbVertex* other = nullptr;
  EXPECT_EQ(mesh->openVertex(other, m_id, AcDb::kForRead), Acad::eInvalidInput);
  EXPECT_EQ(other, nullptr);

  // The pick sees the square's four sides, not the diagonal.
  standin::EntityOutline outline;
  mesh->standinOutline(outline);
  EXPECT_EQ(outline.paths.size(), 4u);
  for (const auto& path : outline.paths) {
    const bool diagonal = (path.points[0].isEqualTo({0, 0, 0}) && path.points[1].isEqualTo({4, 4, 0})) ||
                          (path.points[0].isEqualTo({4, 4, 0}) && path.points[1].isEqualTo({0, 0, 0}));
    EXPECT_FALSE(diagonal);
  }
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.maxPoint(), AcGePoint3d(4, 4, 2));
  mesh->close();

  // Erasing a face takes it out of the count.
  AcDbFaceRecord* face = nullptr;
  ASSERT_EQ(acdbOpenObject(face, ids[5], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(face->erase(), Acad::eOk);
  face->close();
  ASSERT_EQ(acdbOpenObject(mesh, m_id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(mesh->numFaces(), 1);
  mesh->close();
}

TEST_F(DbPolyFaceMesh, EntNextWalksTheVerticesAfterTheMesh) {
  ads_name name{};
  ASSERT_EQ(acdbGetAdsName(name, m_id), Acad::eOk);
  int following = 0;
  ads_name next{};
  while (acdbEntNext(name, next) == RTNORM) {
    ++following;
    name[0] = next[0];
    name[1] = next[1];
  }
  EXPECT_EQ(following, 6);
}

TEST_F(DbPolyFaceMesh, TransformMovesThePositionsOnly) {
  AcDbPolyFaceMesh* mesh = nullptr;
  ASSERT_EQ(acdbOpenObject(mesh, m_id, AcDb::kForWrite), Acad::eOk);
  const std::vector<AcDbObjectId> ids = vertex_ids(mesh->vertexIterator());
  ASSERT_EQ(mesh->transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eOk);
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.minPoint(), AcGePoint3d(10, 0, 0));

  // A position open elsewhere stops the whole move.
  AcDbPolyFaceMeshVertex* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, ids[2], AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(mesh->transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eWasOpenedForWrite);
  held->close();
  EXPECT_EQ(mesh->transformBy(AcGeMatrix3d::scaling(0.0)), Acad::eInvalidInput);
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.minPoint(), AcGePoint3d(10, 0, 0));
  mesh->close();

  AcDbFaceRecord* face = nullptr;
  ASSERT_EQ(acdbOpenObject(face, ids[4], AcDb::kForRead), Acad::eOk);
  Adesk::Int16 corner = 0;
  ASSERT_EQ(face->getVertexAt(2, corner), Acad::eOk);
  EXPECT_EQ(corner, 3);
  face->close();
}

TEST(DbPolygonMesh, GridFromPointsShowsItsRowsAndColumns) {
  struct Row {
    const char* name;
    bool mClosed, nClosed;
    Adesk::Int16 m, n;
    std::size_t paths;  // rows plus columns, or one per vertex off the grid
    std::size_t closedPaths;
  };
  constexpr Row kRows[] = {
      {"open 2 x 3", false, false, 2, 3, 5, 0},
      {"closed in N: the rows close", false, true, 2, 3, 5, 2},
      {"closed in both", true, true, 2, 3, 5, 5},
      // Six points fill no 3 x 3 grid: the vertices are shown as points.
      {"counts that the vertices do not fill", false, false, 3, 3, 6, 0},
  };
  AcGePoint3dArray points;
  for (int i = 0; i < 6; ++i) points.append(AcGePoint3d(i % 3, i / 3, 0));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::DrawingBuilder b;
    const AcDbObjectId id = b.add(new AcDbPolygonMesh(AcDb::kSimpleMesh, row.m, row.n, points, row.mClosed,
                                                      row.nClosed));
    AcDbPolygonMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mesh->mSize(), row.m);
    EXPECT_EQ(mesh->nSize(), row.n);
    EXPECT_EQ(vertex_ids(mesh->vertexIterator()).size(), 6u);
    standin::EntityOutline outline;
    mesh->standinOutline(outline);
    EXPECT_EQ(outline.paths.size(), row.paths);
    std::size_t closed = 0;
    for (const auto& path : outline.paths) closed += path.closed ? 1 : 0;
    EXPECT_EQ(closed, row.closedPaths);
    mesh->close();
  }
}

TEST(DbPolygonMesh, SmoothedMeshShowsItsFittedSurfaceNotItsFrame) {
  // A 2 x 2 frame far from a fitted surface of 2 x 3 points.
  auto* mesh = new AcDbPolygonMesh();
  ASSERT_EQ(mesh->setPolyMeshType(AcDb::kCubicSurfaceMesh), Acad::eOk);
  ASSERT_EQ(mesh->setMSize(2), Acad::eOk);
  ASSERT_EQ(mesh->setNSize(2), Acad::eOk);
  ASSERT_EQ(mesh->setMSurfaceDensity(2), Acad::eOk);
  ASSERT_EQ(mesh->setNSurfaceDensity(3), Acad::eOk);
  for (int i = 0; i < 4; ++i) {
    auto* control = new AcDbPolygonMeshVertex(AcGePoint3d(100.0 * (i % 2), 100.0 * (i / 2), 50));
    ASSERT_EQ(control->setVertexType(AcDb::k3dControlVertex), Acad::eOk);
    ASSERT_EQ(mesh->appendVertex(control), Acad::eOk);
  }
  for (int i = 0; i < 6; ++i) {
    auto* fit = new AcDbPolygonMeshVertex(AcGePoint3d(i % 3, i / 3, 0));
    ASSERT_EQ(fit->setVertexType(AcDb::k3dFitVertex), Acad::eOk);
    ASSERT_EQ(mesh->appendVertex(fit), Acad::eOk);
  }
  standin::EntityOutline outline;
  mesh->standinOutline(outline);
  EXPECT_EQ(outline.paths.size(), 5u);
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.maxPoint(), AcGePoint3d(2, 1, 0));
  delete mesh;
}

TEST(DbPolygonMesh, CountsAreNeverNegativeAndTransformMovesEveryVertex) {
  standin::DrawingBuilder b;
  AcGePoint3dArray points;
  for (int i = 0; i < 4; ++i) points.append(AcGePoint3d(i % 2, i / 2, 0));
  const AcDbObjectId id = b.add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, points, false, false));
  AcDbPolygonMesh* mesh = nullptr;
  ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(mesh->setMSize(-1), Acad::eInvalidInput);
  EXPECT_EQ(mesh->setNSurfaceDensity(-6), Acad::eInvalidInput);
  EXPECT_EQ(mesh->mSize(), 2);
  EXPECT_EQ(mesh->nSurfaceDensity(), 0);
  ASSERT_EQ(mesh->transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
  AcDbExtents extents;
  ASSERT_EQ(mesh->getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.maxPoint(), AcGePoint3d(3, 3, 0));
  mesh->close();
}

}  // namespace
