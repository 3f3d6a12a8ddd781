// AcDbLeader: the LEADER entity, a path of straight segments (or a spline
// through its vertices) from an arrowhead to its annotation, drawn with a
// dimension style.
#pragma once

#include <vector>

#include "cad/db/entities/curve.h"

class AcDbLeader : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLeader);
  AcDbLeader();
  ~AcDbLeader() override;

  // Vertices in world coordinates, from the arrowhead on.
  int numVertices() const { return static_cast<int>(m_vertices.size()); }
  // The vertex at index i; the origin for an index outside the leader.
  AcGePoint3d vertexAt(int i) const;
  // Appends a vertex. Failure: eNotOpenForWrite.
  Acad::ErrorStatus appendVertex(const AcGePoint3d& point);
  AcGePoint3d firstVertex() const { return vertexAt(0); }
  AcGePoint3d lastVertex() const { return vertexAt(numVertices() - 1); }

  AcDbObjectId dimensionStyle() const { return m_style; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);
  bool hasArrowHead() const { return m_arrowHead; }
  // A splined leader runs as a curve through its vertices (the stand-in
  // measures it along its segments).
  bool isSplined() const { return m_splined; }
  bool hasHookLine() const { return m_hookLine; }
  AcGeVector3d normal() const { return m_normal; }
  // The text, tolerance or block reference the leader points to; null
  // when it has none.
  AcDbObjectId annotationObjId() const { return m_annotation; }
  double annoHeight() const { return m_annotationHeight; }
  double annoWidth() const { return m_annotationWidth; }

  // Parameters are vertex indices: segment i runs from i to i + 1.
  bool isClosed() const override { return false; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Failure: eInvalidInput when the vertex count (76) disagrees with the
  // vertices given, or for a zero normal.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  std::vector<AcGePoint3d> m_vertices;
  AcDbObjectId m_style;
  AcDbObjectId m_annotation;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_horizontal = AcGeVector3d::kXAxis;
  double m_annotationHeight = 0.0;
  double m_annotationWidth = 0.0;
  bool m_arrowHead = true;
  bool m_splined = false;
  bool m_hookLine = false;
  Adesk::Int16 m_creation = 3;  // 3: created without annotation
  Adesk::Int16 m_hookDirection = 0;
};
