// AcGePlanarEnt, the base of planar surfaces: a point on the plane, a unit
// normal and two unit axes in the plane that make its coordinate system
// (uAxis x vAxis = normal).
#pragma once

#include "cad/ge/entity3d.h"
#include "cad/ge/ge_context.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcGePlanarEnt : public AcGeEntity3d {
 public:
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kPlanarEnt || AcGeEntity3d::isKindOf(entityType);
  }
  AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) override;

  // The unit normal; the zero vector for a plane built from degenerate
  // input (a zero normal or parallel axes).
  AcGeVector3d normal() const { return m_uAxis.crossProduct(m_vAxis); }
  // The plane's origin.
  AcGePoint3d pointOnPlane() const { return m_origin; }
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;

  AcGePoint3d closestPointTo(const AcGePoint3d& point) const;
  double distanceTo(const AcGePoint3d& point) const;
  bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  // Parallel normals (either sense) within tol.equalVector().
  bool isParallelTo(const AcGePlanarEnt& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // Parallel, and each plane's origin on the other.
  bool isCoplanarTo(const AcGePlanarEnt& other, const AcGeTol& tol = AcGeContext::gTol) const;

 protected:
  AcGePlanarEnt() = default;
  AcGePlanarEnt(const AcGePlanarEnt&) = default;
  AcGePlanarEnt& operator=(const AcGePlanarEnt&) = default;
  // Origin and normal; the axes follow the arbitrary-axis rule of the
  // object coordinate system (AcGeMatrix3d::planeToWorld).
  void setOriginNormal(const AcGePoint3d& origin, const AcGeVector3d& normal);
  // Origin and two independent directions in the plane: the first axis is
  // uAxis normalised, the second the part of vAxis perpendicular to it.
  void setOriginAxes(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  AcGePoint3d m_origin;
  AcGeVector3d m_uAxis = AcGeVector3d::kXAxis;
  AcGeVector3d m_vAxis = AcGeVector3d::kYAxis;
};
