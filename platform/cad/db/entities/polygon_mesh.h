// AcDbPolygonMesh: the M x N polygon mesh POLYLINE, a grid of world points
// whose vertices are AcDbPolygonMeshVertex objects owned by the mesh, row
// after row (vertex m * N + n is row m, column n). A smoothed mesh keeps its
// frame (control vertices) and the fitted surface (fit vertices, a grid of
// the surface densities); it shows the fitted surface.
#pragma once

#include <memory>
#include <vector>

#include "cad/db/entities/entity.h"
#include "cad/db/entities/mesh_vertex.h"
#include "cad/db/object_iterator.h"
#include "cad/ge/point3d.h"

namespace AcDb {
// The smooth surface of a polygon mesh (DXF group 75).
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
}  // namespace AcDb

class AcDbPolygonMesh : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMesh);
  AcDbPolygonMesh();
  // A mesh of mSize rows of nSize simple vertices, taken from the array
  // row after row (missing ones are not made, extra ones are left out).
  AcDbPolygonMesh(AcDb::PolyMeshType type, Adesk::Int16 mSize, Adesk::Int16 nSize, const AcGePoint3dArray& vertices,
                  Adesk::Boolean mClosed = Adesk::kTrue, Adesk::Boolean nClosed = Adesk::kTrue);
  ~AcDbPolygonMesh() override;

  AcDb::PolyMeshType polyMeshType() const { return m_type; }
  Acad::ErrorStatus setPolyMeshType(AcDb::PolyMeshType type);
  // The vertex counts in M and N (groups 71, 72) and the surface densities
  // (73, 74). Setters fail with eInvalidInput for a negative value,
  // eNotOpenForWrite; nothing changed.
  Adesk::Int16 mSize() const { return m_mSize; }
  Acad::ErrorStatus setMSize(Adesk::Int16 size);
  Adesk::Int16 nSize() const { return m_nSize; }
  Acad::ErrorStatus setNSize(Adesk::Int16 size);
  Adesk::Int16 mSurfaceDensity() const { return m_mDensity; }
  Acad::ErrorStatus setMSurfaceDensity(Adesk::Int16 density);
  Adesk::Int16 nSurfaceDensity() const { return m_nDensity; }
  Acad::ErrorStatus setNSurfaceDensity(Adesk::Int16 density);
  Adesk::Boolean isMClosed() const { return m_mClosed; }
  Acad::ErrorStatus makeMClosed();
  Acad::ErrorStatus makeMOpen();
  Adesk::Boolean isNClosed() const { return m_nClosed; }
  Acad::ErrorStatus makeNClosed();
  Acad::ErrorStatus makeNOpen();

  // As AcDb2dPolyline::appendVertex.
  Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& outVertexId, AcDbPolygonMeshVertex* vertex);
  // As AcDb2dPolyline::vertexIterator.
  AcDbObjectIterator* vertexIterator() const;
  // As AcDb2dPolyline::openVertex.
  Acad::ErrorStatus openVertex(AcDbPolygonMeshVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                               bool openErased = false) const;

  // The box of the vertices the mesh shows. Failure: eInvalidExtents for a
  // mesh without vertices.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // As AcDb3dPolyline::transformBy.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The grid lines, or the vertices one by one when their number does not
  // fill the grid.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput for a negative count or density.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

  // Platform internal: the vertex ids in order, erased ones included.
  const std::vector<AcDbObjectId>& standinVertexIds() const { return m_vertexIds; }
  // Platform internal: records a vertex already in the database (reader).
  void standinAddVertexId(AcDbObjectId id) { m_vertexIds.push_back(id); }

 private:
  friend struct PolygonMeshFields;
  struct Grid;
  // The vertices shown and the grid they fill (rows 0 when they fill none).
  Grid shownGrid() const;
  AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
  Adesk::Int16 m_mSize = 0;
  Adesk::Int16 m_nSize = 0;
  Adesk::Int16 m_mDensity = 0;
  Adesk::Int16 m_nDensity = 0;
  bool m_mClosed = false;
  bool m_nClosed = false;
  std::vector<AcDbObjectId> m_vertexIds;
  std::vector<std::unique_ptr<AcDbPolygonMeshVertex>> m_pending;  // before the mesh is in a database
};
