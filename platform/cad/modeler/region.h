// Region, a planar area bounded by one outer loop with holes: the geometry
// of a drawing's region entity.
//
//   Region region;
//   if (region.create(profile, AcGePlane(origin, normal)) != Acad::eOk) ...
//   double area = 0.0;
//   region.getArea(area);
#pragma once

#include "cad/base/error_status.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/plane.h"
#include "cad/modeler/mass_properties.h"
#include "cad/modeler/profile.h"

namespace standin::modeler {

class Solid;

class Region {
 public:
  // An empty region: every query answers eNotApplicable.
  Region() = default;

  // Makes the region of the profile in the XY plane, or in the given
  // plane's coordinate system (profile x and y along its two axes from its
  // origin). Success: eOk and the region replaced. Failure: a code from
  // profile.h, the region untouched.
  [[nodiscard]] Acad::ErrorStatus create(const Profile& profile);
  [[nodiscard]] Acad::ErrorStatus create(const Profile& profile, const AcGePlane& plane);
  // A rigid motion, reflection or uniform scaling. Failure (eInvalidInput for
  // any other map, eDegenerateGeometry for a zero scale) leaves the region
  // as it was.
  [[nodiscard]] Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix);

  bool isNull() const { return m_profile.outer.empty(); }
  [[nodiscard]] Acad::ErrorStatus getArea(double& area) const;
  [[nodiscard]] Acad::ErrorStatus getPerimeter(double& perimeter) const;
  // The region's plane, with its own coordinate system (normal = axis1 x
  // axis2, the side from which the outer loop runs counter-clockwise).
  [[nodiscard]] Acad::ErrorStatus getPlane(AcGePlane& plane) const;
  [[nodiscard]] Acad::ErrorStatus getCentroid(AcGePoint3d& centroid) const;
  // The world-axis box around the region.
  [[nodiscard]] Acad::ErrorStatus getExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
  // Area properties in the region's own plane coordinate system, or in the
  // coordinate system of frame, which must be the region's plane
  // (eNonCoplanarGeometry otherwise).
  [[nodiscard]] Acad::ErrorStatus getAreaProperties(AreaProperties& props) const;
  [[nodiscard]] Acad::ErrorStatus getAreaProperties(const AcGePlane& frame, AreaProperties& props) const;

 private:
  friend class Solid;

  Profile m_profile;        // normalised, in profile coordinates
  AcGeMatrix3d m_placement;  // profile coordinates to world: a similarity
};

}  // namespace standin::modeler
