// The vertex entities of the old-style polylines: AcDbVertex and its
// AcDb2dVertex and AcDb3dPolylineVertex. Each vertex is an object of its
// own in the database, owned by its polyline.
#pragma once

#include "cad/db/entities/entity.h"

class AcDbVertex : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbVertex);
  ~AcDbVertex() override;

 protected:
  AcDbVertex() = default;
};

class AcDb2dVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dVertex);
  AcDb2dVertex();
  // position in the polyline's OCS (its Z is the elevation and is ignored).
  explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                        double endWidth = 0.0, double tangent = 0.0);
  ~AcDb2dVertex() override;

  AcDb::Vertex2dType vertexType() const { return m_type; }
  Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
  // In the polyline's OCS.
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  double startWidth() const { return m_startWidth; }
  Acad::ErrorStatus setStartWidth(double width);
  double endWidth() const { return m_endWidth; }
  Acad::ErrorStatus setEndWidth(double width);
  double bulge() const { return m_bulge; }
  Acad::ErrorStatus setBulge(double bulge);
  bool isTangentUsed() const { return m_tangentUsed; }
  double tangent() const { return m_tangent; }
  Acad::ErrorStatus setTangent(double tangent);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  AcDb::Vertex2dType m_type = AcDb::k2dVertex;
  AcGePoint3d m_position;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_bulge = 0.0;
  double m_tangent = 0.0;
  bool m_tangentUsed = false;
};

class AcDb3dPolylineVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
  AcDb3dPolylineVertex();
  // World coordinates.
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
  ~AcDb3dPolylineVertex() override;

  AcDb::Vertex3dType vertexType() const { return m_type; }
  Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
  AcGePoint3d m_position;
};
