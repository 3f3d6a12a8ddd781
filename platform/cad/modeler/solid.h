// Solid, a solid body made as a primitive (box, wedge, cylinder, cone,
// frustum, sphere, torus) or as the extrusion of a planar profile, and moved
// by rigid motions and uniform scalings: the geometry of a drawing's 3D
// solid, with exact volume, surface area, mass properties and extents.
//
//   Solid block;
//   if (block.createBox(4, 2, 1) == Acad::eOk &&
//       block.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis)) == Acad::eOk) {
//     MassProperties props;
//     block.getMassProperties(props);  // props.volume == 8
//   }
//
// Primitives are centred on the origin as the host makes them. Every create
// replaces the solid on success and leaves it untouched on failure; the
// codes are those of profile.h.
#pragma once

#include "cad/base/error_status.h"
#include "cad/ge/matrix3d.h"
#include "cad/modeler/mass_properties.h"
#include "cad/modeler/profile.h"

namespace standin::modeler {

class Region;

class Solid {
 public:
  // An empty solid: every query answers eNotApplicable.
  Solid() = default;

  // The box [-x/2, x/2] x [-y/2, y/2] x [-z/2, z/2].
  [[nodiscard]] Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  // The box's bounds with the top cut away by a slope that runs from the top
  // edge at x = -xLen/2 down to the bottom edge at x = +xLen/2.
  [[nodiscard]] Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);
  // About the Z axis, from z = -height/2 to +height/2.
  [[nodiscard]] Acad::ErrorStatus createCylinder(double height, double radius);
  // Base circle at z = -height/2, apex at +height/2.
  [[nodiscard]] Acad::ErrorStatus createCone(double height, double baseRadius);
  // Base circle at z = -height/2, top circle at +height/2; a top radius of 0
  // is a cone.
  [[nodiscard]] Acad::ErrorStatus createFrustum(double height, double baseRadius, double topRadius);
  [[nodiscard]] Acad::ErrorStatus createSphere(double radius);
  // About the Z axis in the XY plane. A tube at least as wide as the ring
  // (minorRadius >= majorRadius) overlaps itself: eNotImplementedYet.
  [[nodiscard]] Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
  // The profile in the XY plane swept along Z from 0 to height (a negative
  // height sweeps downwards).
  [[nodiscard]] Acad::ErrorStatus createExtrusion(const Profile& profile, double height);
  // The region swept along its normal by height.
  [[nodiscard]] Acad::ErrorStatus createExtrusion(const Region& region, double height);

  // A rigid motion, reflection or uniform scaling. Failure (eInvalidInput for
  // any other map, eDegenerateGeometry for a zero scale) leaves the solid as
  // it was.
  [[nodiscard]] Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix);

  bool isNull() const { return m_kind == Kind::kNone; }
  // Unit density: the mass is the volume.
  [[nodiscard]] Acad::ErrorStatus getMassProperties(MassProperties& props) const;
  // The surface area.
  [[nodiscard]] Acad::ErrorStatus getArea(double& area) const;
  [[nodiscard]] Acad::ErrorStatus getExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;

 private:
  enum class Kind { kNone, kPrism, kFrustum, kSphere, kTorus };

  Kind m_kind = Kind::kNone;
  Profile m_profile;  // prism: normalised, swept over z in [m_z0, m_z1]
  double m_z0 = 0.0;
  double m_z1 = 0.0;
  double m_radius1 = 0.0;  // frustum base, sphere, torus ring
  double m_radius2 = 0.0;  // frustum top, torus tube
  double m_height = 0.0;   // frustum
  AcGeMatrix3d m_placement;  // local to world: a similarity
};

}  // namespace standin::modeler
