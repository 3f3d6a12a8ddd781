// AcGePlane, an unbounded plane.
#pragma once

#include "cad/ge/planar_ent.h"

class AcGePlane : public AcGePlanarEnt {
 public:
  // The world XY plane.
  AcGePlane() = default;
  // Through origin with the given normal; the axes follow the arbitrary-axis
  // rule (AcGeMatrix3d::planeToWorld).
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  // Through origin, spanned by uAxis and vAxis.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  // Through three points: origin org, first axis towards pntU, second
  // towards pntV.
  AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& org, const AcGePoint3d& pntV);

  static const AcGePlane kXYPlane;
  static const AcGePlane kYZPlane;
  static const AcGePlane kZXPlane;

  AcGe::EntityId type() const override { return AcGe::kPlane; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kPlane || AcGePlanarEnt::isKindOf(entityType);
  }
  AcGeEntity3d* copy() const override { return new AcGePlane(*this); }

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  // Positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& point) const;
  // a x + b y + c z + d = 0 with (a, b, c) the unit normal.
  void getCoefficients(double& a, double& b, double& c, double& d) const;
};
