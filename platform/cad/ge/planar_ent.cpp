// The coordinate system, distances and comparisons of planar surfaces.
#include "cad/ge/planar_ent.h"

#include "cad/ge/matrix3d.h"

#include <cmath>

// Maintains a plane as an origin and two perpendicular unit axes, and derives the normal from
// their cross product whenever it is needed. Both setters replace degenerate input with zero axes,
// so the normal becomes zero and isOn rejects every point. Moving the plane passes the mapped axes
// through setOriginAxes again, which restores unit length and the right angle after a scaling or
// shear.
AcGeEntity3d& AcGePlanarEnt::transformBy(const AcGeMatrix3d& matrix) {
  // The image of a plane under an affine map is the plane through the image
  // of its origin spanned by the images of its axes.
  const AcGePoint3d origin = matrix * m_origin;
  const AcGeVector3d u = matrix * m_uAxis;
  const AcGeVector3d v = matrix * m_vAxis;
  setOriginAxes(origin, u, v);
  return *this;
}

void AcGePlanarEnt::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
  origin = m_origin;
  axis1 = m_uAxis;
  axis2 = m_vAxis;
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& point) const {
  const AcGeVector3d n = normal();
  // Removes the signed offset along the normal: for the plane z = 0, (1, 2, 5) has offset 5 and
  // lands on (1, 2, 0).
  return point - n * (point - m_origin).dotProduct(n);
}

double AcGePlanarEnt::distanceTo(const AcGePoint3d& point) const {
  return std::fabs((point - m_origin).dotProduct(normal()));
}

bool AcGePlanarEnt::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  // A zero normal makes distanceTo return 0 for any finite point, which would otherwise count as
  // lying on the plane.
  if (normal().isZeroLength()) return false;
  return distanceTo(point) <= tol.equalPoint();
}

bool AcGePlanarEnt::isParallelTo(const AcGePlanarEnt& other, const AcGeTol& tol) const {
  return normal().isParallelTo(other.normal(), tol);
}

bool AcGePlanarEnt::isCoplanarTo(const AcGePlanarEnt& other, const AcGeTol& tol) const {
  // Tested both ways because normals that are parallel only within tolerance can give different
  // distances between distant origins.
  return isParallelTo(other, tol) && isOn(other.m_origin, tol) && other.isOn(m_origin, tol);
}

void AcGePlanarEnt::setOriginNormal(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  m_origin = origin;
  // Written as a negated comparison so that a NaN length is caught too. Without this exit a zero
  // normal would get the world X and Y axes from planeToWorld's identity.
  if (!(normal.length() > 0.0)) {
    m_uAxis = AcGeVector3d::kIdentity;
    m_vAxis = AcGeVector3d::kIdentity;
    return;
  }
  AcGePoint3d ignored;
  AcGeVector3d zAxis;
  AcGeMatrix3d::planeToWorld(normal).getCoordSystem(ignored, m_uAxis, m_vAxis, zAxis);
}

void AcGePlanarEnt::setOriginAxes(const AcGePoint3d& origin, const AcGeVector3d& uAxis,
                                  const AcGeVector3d& vAxis) {
  m_origin = origin;
  const double ul = uAxis.length();
  const AcGeVector3d u = ul > 0.0 ? uAxis / ul : AcGeVector3d::kIdentity;
  const AcGeVector3d w = vAxis - u * vAxis.dotProduct(u);
  const double wl = w.length();
  // Parallel or zero axes span no plane.
  if (!(ul > 0.0) || !(wl > 1e-12 * vAxis.length())) {
    m_uAxis = AcGeVector3d::kIdentity;
    m_vAxis = AcGeVector3d::kIdentity;
    return;
  }
  m_uAxis = u;
  m_vAxis = w / wl;
}
