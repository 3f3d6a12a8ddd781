// AcDbRegion: a bounded planar area (with holes) evaluated by the
// stand-in's modeller. A region read from modeller data the stand-in
// cannot evaluate keeps that data, and its measures fail.
#pragma once

#include <memory>
#include <string>

#include "cad/db/entities/entity.h"

namespace standin::internal {
struct RegionBody;
}

class AcDbRegion : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegion);
  AcDbRegion();
  ~AcDbRegion() override;

  // Makes one region per closed loop of the curves: closed AcDbPolyline
  // (lines and arcs), AcDbCircle, and chains of AcDbLine, AcDbArc and open
  // AcDbPolyline pieces meeting end to end (within 1e-6) in one plane. The
  // new regions (not in a database) are appended to regions; the caller
  // owns them. Failure: eInvalidInput when a curve is of another kind,
  // eNonCoplanarGeometry, eGeneralModelingFailure when the pieces do not
  // close into loops or a loop crosses itself; regions unchanged.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                            AcDbVoidPtrArray& regions);

  // Failure of the measures: eNotImplementedYet for a region whose modeller
  // data the stand-in cannot evaluate, eDegenerateGeometry for an empty
  // region; output untouched.
  Acad::ErrorStatus getArea(double& area) const;
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
  // Subtracts, unites or intersects another region in the same plane. Only
  // subtraction of a region without holes lying inside this one (a new
  // hole) is supported; others give eNotImplementedYet, a region in another
  // plane eNonCoplanarGeometry. Failure leaves both unchanged; on success
  // other is emptied.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDbRegion* other);
  bool isNull() const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Platform internal: keeps modeller data (the SAT text of a drawing) that
  // the stand-in cannot evaluate; the region then answers its measures
  // with eNotImplementedYet.
  void standinSetModelerData(std::string satText);

 private:
  friend class AcDb3dSolid;
  std::unique_ptr<standin::internal::RegionBody> m_body;
  std::string m_modelerData;
};
