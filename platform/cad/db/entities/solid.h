// AcDbSolid: the SOLID entity, a filled quadrilateral in the plane of its
// normal. A three-corner solid repeats its third corner as the fourth.
#pragma once

#include "cad/db/entities/entity.h"
#include "cad/db/entities/filled_quad.h"

class AcDbSolid : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSolid);
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
  ~AcDbSolid() override;

  // Corner 0..3 in world coordinates. Failure: eInvalidIndex for another
  // index (pntRes untouched), eNotOpenForWrite.
  Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal);
  double thickness() const { return m_quad.thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_quad.normal; }
  // Failure: eInvalidInput for a zero vector (normal unchanged).
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // The plane through corner 0 with the normal, kPlanar.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // The box of the corners and, with a thickness, of their extrusion.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Any transformation that keeps space three-dimensional. Failure:
  // eInvalidInput for a singular matrix (nothing changed).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The filled outline 0-1-3-2.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  standin::internal::FilledQuad m_quad;
};
