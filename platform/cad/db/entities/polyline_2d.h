// AcDb2dPolyline: the old-style 2D polyline, whose vertices are
// AcDb2dVertex objects of their own, owned by the polyline. Simple,
// curve-fit and spline-fit forms; a fitted polyline is measured along the
// vertices it displays (curve-fit: every vertex but spline frame points;
// spline-fit: the spline-fit vertices when it has them).
// Its parameter at the i-th displayed vertex is i.
#pragma once

#include <memory>
#include <vector>

#include "cad/db/entities/curve.h"
#include "cad/db/entities/vertex.h"
#include "cad/db/object_iterator.h"
#include "cad/ge/ge_arrays.h"

class AcDb2dPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
  AcDb2dPolyline();
  // A polyline with one simple vertex per point (OCS of the world Z axis,
  // Z dropped), bulges from the array when given (missing ones are 0).
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 bool closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const AcGeDoubleArray* bulges = nullptr);
  ~AcDb2dPolyline() override;

  AcDb::Poly2dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
  // Appends a vertex; the polyline owns it from now on. In a database the
  // vertex joins it (open for write until the caller closes it); outside
  // one it joins when the polyline does. Failure: eNullEntityPointer,
  // eAlreadyInDb (the vertex belongs to something else), eNotOpenForWrite.
  Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& outVertexId, AcDb2dVertex* vertex);
  // A new iterator over the vertex ids (erased vertices skipped); the caller
  // deletes it. nullptr for a polyline outside a database.
  AcDbObjectIterator* vertexIterator() const;
  // Opens one of this polyline's vertices. Failure: eInvalidInput when the
  // id is not one of its vertices, else as acdbOpenAcDbObject.
  Acad::ErrorStatus openVertex(AcDb2dVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                               bool openErased = false) const;

  bool isClosed() const override { return m_closed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  double defaultStartWidth() const { return m_defaultStartWidth; }
  Acad::ErrorStatus setDefaultStartWidth(double width);
  double defaultEndWidth() const { return m_defaultEndWidth; }
  Acad::ErrorStatus setDefaultEndWidth(double width);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  bool isLinetypeGenerationOn() const { return m_plinegen; }
  Acad::ErrorStatus setLinetypeGenerationOn();
  Acad::ErrorStatus setLinetypeGenerationOff();

  // The measures follow the displayed vertices (see the top of the file);
  // vertices that are open for write elsewhere are read through their slot.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // Rigid motions, reflections and uniform scales (widths scale along),
  // moving every vertex, which must not be open elsewhere. Failure:
  // eInvalidInput for another transformation, the open status of a vertex
  // open elsewhere; nothing changed.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

  // Platform internal: the vertex ids in order, erased ones included.
  const std::vector<AcDbObjectId>& standinVertexIds() const { return m_vertexIds; }
  // Platform internal: records a vertex already in the database (reader).
  void standinAddVertexId(AcDbObjectId id) { m_vertexIds.push_back(id); }

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  struct Shape;
  // The displayed outline as a lightweight-polyline-like list.
  bool displayedShape(Shape& shape) const;
  AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
  bool m_closed = false;
  bool m_plinegen = false;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  std::vector<AcDbObjectId> m_vertexIds;
  std::vector<std::unique_ptr<AcDb2dVertex>> m_pending;  // before the polyline is in a database
};
