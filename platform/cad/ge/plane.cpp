// Construction and measures of unbounded planes.
#include "cad/ge/plane.h"

// Builds planes by passing each constructor's arguments to a set overload, which hands them to an
// origin setter, and measures points against the resulting origin and normal.
const AcGePlane AcGePlane::kXYPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1));
// Z comes before X because Z cross X is +Y, while X cross Z would be -Y.
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0));

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  set(origin, uAxis, vAxis);
}

// The origin is the middle argument; both axes are differences taken from it.
AcGePlane::AcGePlane(const AcGePoint3d& pntU, const AcGePoint3d& org, const AcGePoint3d& pntV) {
  set(org, pntU - org, pntV - org);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  setOriginNormal(origin, normal);
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  setOriginAxes(origin, uAxis, vAxis);
  return *this;
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& point) const {
  return (point - m_origin).dotProduct(normal());
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
  const AcGeVector3d n = normal();
  a = n.x;
  b = n.y;
  c = n.z;
  // Origin (0, 0, 5) with normal (0, 0, 1) gives d = -5, that is z - 5 = 0.
  d = -n.dotProduct(m_origin.asVector());
}
