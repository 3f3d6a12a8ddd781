// The vertices of the mesh polylines: AcDbPolygonMeshVertex (a point of an
// M x N polygon mesh), AcDbPolyFaceMeshVertex (a position of a polyface
// mesh) and AcDbFaceRecord (a face of a polyface mesh, naming up to four of
// its positions). Each is an object of its own, owned by its mesh.
#pragma once

#include "cad/db/entities/vertex.h"

class AcDbPolygonMeshVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);
  AcDbPolygonMeshVertex();
  // World coordinates.
  explicit AcDbPolygonMeshVertex(const AcGePoint3d& position);
  ~AcDbPolygonMeshVertex() override;

  // Simple, a control point of a smoothed mesh's frame, or a point of its
  // fitted surface.
  AcDb::Vertex3dType vertexType() const { return m_type; }
  Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct PolygonMeshVertexFields;
  AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
  AcGePoint3d m_position;
};

class AcDbPolyFaceMeshVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);
  AcDbPolyFaceMeshVertex();
  // World coordinates.
  explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
  ~AcDbPolyFaceMeshVertex() override;

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct PolyFaceMeshVertexFields;
  AcGePoint3d m_position;
};

// A face of a polyface mesh: the 1-based numbers of its positions among the
// mesh's position vertices (0: no corner, as the fourth of a triangle), and
// for each edge whether it shows. Edge i runs from corner i to the next
// corner in use (the last back to corner 0). In DXF a hidden edge's
// starting corner is written negative.
class AcDbFaceRecord : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbFaceRecord);
  AcDbFaceRecord();
  AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3,
                 Adesk::Boolean e0vis = Adesk::kTrue, Adesk::Boolean e1vis = Adesk::kTrue,
                 Adesk::Boolean e2vis = Adesk::kTrue, Adesk::Boolean e3vis = Adesk::kTrue);
  ~AcDbFaceRecord() override;

  // The position number of corner faceIndex (0..3), never negative.
  // Failure: eInvalidIndex (vtxIndex untouched).
  Acad::ErrorStatus getVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16& vtxIndex) const;
  // Sets the position number of a corner; a negative number, as DXF
  // writes it, also hides the edge from that corner. Failure:
  // eInvalidIndex, eInvalidInput for -32768, eNotOpenForWrite; nothing
  // changed.
  Acad::ErrorStatus setVertexAt(Adesk::UInt16 faceIndex, Adesk::Int16 vtxIndex);
  // Failure: eInvalidIndex for an index above 3 (visible untouched),
  // eNotOpenForWrite.
  Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 faceIndex, Adesk::Boolean& visible) const;
  Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 faceIndex);
  Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 faceIndex);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput for a corner of -32768, which has no position.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  friend struct FaceRecordFields;
  Acad::ErrorStatus setCorner(Adesk::UInt16 faceIndex, Adesk::Int16 vtxIndex);
  Adesk::Int16 m_vertices[4] = {0, 0, 0, 0};
  // Bit i set hides edge i.
  Adesk::Int16 m_invisibleEdges = 0;
};
