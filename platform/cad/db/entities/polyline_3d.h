// AcDb3dPolyline: a polyline of straight segments through world points,
// whose vertices are AcDb3dPolylineVertex objects owned by the polyline.
// A spline-fit one is measured along its fit vertices. Its parameter at
// the i-th measured vertex is i.
#pragma once

#include <memory>
#include <vector>

#include "cad/db/entities/curve.h"
#include "cad/db/entities/vertex.h"
#include "cad/db/object_iterator.h"
#include "cad/ge/point3d.h"

class AcDb3dPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
  AcDb3dPolyline();
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
  ~AcDb3dPolyline() override;

  AcDb::Poly3dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);
  // As AcDb2dPolyline::appendVertex.
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& outVertexId, AcDb3dPolylineVertex* vertex);
  // As AcDb2dPolyline::vertexIterator.
  AcDbObjectIterator* vertexIterator() const;
  Acad::ErrorStatus openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId vertexId,
                               AcDb::OpenMode mode, bool openErased = false) const;
  bool isClosed() const override { return m_closed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();

  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  // Any transformation that keeps space three-dimensional, moving every
  // vertex, which must not be open elsewhere. Failure: eInvalidInput for a
  // singular matrix, the open status of a vertex open elsewhere; nothing
  // changed.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

  const std::vector<AcDbObjectId>& standinVertexIds() const { return m_vertexIds; }
  void standinAddVertexId(AcDbObjectId id) { m_vertexIds.push_back(id); }

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  std::vector<AcGePoint3d> measuredPoints() const;
  AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
  bool m_closed = false;
  std::vector<AcDbObjectId> m_vertexIds;
  std::vector<std::unique_ptr<AcDb3dPolylineVertex>> m_pending;
};
