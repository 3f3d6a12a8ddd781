// AcDb3dSolid: a solid evaluated by the stand-in's modeller, made as a box,
// wedge, frustum (cylinder, cone), sphere, torus or an extruded region. A
// solid read from modeller data the stand-in cannot evaluate keeps that
// data, and its measures fail rather than answer a made-up number.
//
//   AcDb3dSolid* box = new AcDb3dSolid();
//   box->createBox(10, 20, 30);          // centred on the origin
//   double volume;  ... box->getMassProp(volume, ...);   // 6000
#pragma once

#include <memory>
#include <string>

#include "cad/db/entities/entity.h"

namespace standin::internal {
struct SolidBody;
}

class AcDbRegion;

class AcDb3dSolid : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dSolid);
  AcDb3dSolid();
  ~AcDb3dSolid() override;

  // Each creation replaces the body, centred on the origin as on the host.
  // Failure: eInvalidInput for a length that is not positive (nothing
  // changed), eNotOpenForWrite.
  Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  // A wedge: the box's top face sloping down from x = -xLen/2 to xLen/2.
  Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);
  // An elliptical frustum along Z: a cylinder when topXRadius equals
  // xRadius, a cone when topXRadius is 0. Only circular sections (yRadius
  // equal to xRadius) are supported; others give eNotImplementedYet.
  Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  Acad::ErrorStatus createSphere(double radius);
  // majorRadius greater than minorRadius.
  Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
  // Extrudes the region along its normal by height (negative: the other
  // way). A taper other than 0 gives eNotImplementedYet.
  Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0.0);

  // Mass properties at unit density in world coordinates: volume, centroid,
  // moments of inertia about the world axes, products of inertia (xy, yz,
  // zx), principal moments and axes about the centroid, radii of gyration
  // and the extents. Failure: eNotImplementedYet for a solid whose modeller
  // data the stand-in cannot evaluate, eDegenerateGeometry for an empty
  // solid; outputs untouched.
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3],
                                double prodInertia[3], double prinMoments[3], AcGeVector3d prinAxes[3],
                                double radiiGyration[3], AcDbExtents& extents) const;
  // The surface area. Failure as getMassProp.
  Acad::ErrorStatus getArea(double& area) const;
  bool isNull() const;

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Rigid motions and uniform scales.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Platform internal: as AcDbRegion::standinSetModelerData.
  void standinSetModelerData(std::string satText);

 private:
  // Makes a new body with make(solid) and keeps it when that succeeds.
  template <class Make>
  Acad::ErrorStatus replaceBody(Make make);
  std::unique_ptr<standin::internal::SolidBody> m_body;
  std::string m_modelerData;
};
