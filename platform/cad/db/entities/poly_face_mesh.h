// AcDbPolyFaceMesh: the polyface mesh POLYLINE, a list of world positions
// (AcDbPolyFaceMeshVertex) followed by faces that name them
// (AcDbFaceRecord), all owned by the mesh. Its counts are those of the
// vertices and faces it owns.
#pragma once

#include <memory>
#include <vector>

#include "cad/db/entities/entity.h"
#include "cad/db/entities/mesh_vertex.h"
#include "cad/db/object_iterator.h"

class AcDbPolyFaceMesh : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh);
  AcDbPolyFaceMesh();
  ~AcDbPolyFaceMesh() override;

  // The position vertices and face records that are not erased (groups 71
  // and 72 as the mesh writes them).
  Adesk::Int16 numVertices() const;
  Adesk::Int16 numFaces() const;

  // As AcDb2dPolyline::appendVertex; positions and faces keep the order in
  // which they are appended.
  Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& outVertexId, AcDbPolyFaceMeshVertex* vertex);
  Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* face);
  Acad::ErrorStatus appendFaceRecord(AcDbObjectId& outFaceId, AcDbFaceRecord* face);
  // A new iterator over the ids of the positions and the faces, in order
  // (erased ones skipped); the caller deletes it. nullptr for a mesh
  // outside a database.
  AcDbObjectIterator* vertexIterator() const;
  // As AcDb2dPolyline::openVertex, for a position or a face.
  Acad::ErrorStatus openVertex(AcDbVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                               bool openErased = false) const;

  // The box of the positions. Failure: eInvalidExtents for a mesh without
  // positions.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // As AcDb3dPolyline::transformBy, moving the positions.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The visible edges of the faces; a corner naming no position leaves its
  // edges out.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

  // Platform internal: the ids of the positions and faces in order, erased
  // ones included.
  const std::vector<AcDbObjectId>& standinVertexIds() const { return m_vertexIds; }
  // Platform internal: records a position or face already in the database
  // (reader).
  void standinAddVertexId(AcDbObjectId id) { m_vertexIds.push_back(id); }

 private:
  // The positions and faces that are not erased, in order.
  void collect(std::vector<const AcDbPolyFaceMeshVertex*>& positions,
               std::vector<const AcDbFaceRecord*>& faces) const;
  Acad::ErrorStatus append(AcDbObjectId& outId, AcDbVertex* vertex);
  std::vector<AcDbObjectId> m_vertexIds;
  std::vector<std::unique_ptr<AcDbVertex>> m_pending;  // before the mesh is in a database
};
