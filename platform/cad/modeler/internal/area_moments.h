// Exact area moments of profile loops (Green's theorem on the chord polygon
// plus the circular segment of each arc), perimeters, and the extents of a
// loop placed in space.
#pragma once

#include "cad/ge/matrix3d.h"
#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/modeler/profile.h"

namespace standin::modeler::internal {

// Integrals over a region of 1, x, y, x^2, y^2 and x y.
struct AreaMoments {
  double a = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  double jxx = 0.0;
  double jyy = 0.0;
  double jxy = 0.0;

  AreaMoments& operator+=(const AreaMoments& m);
  // The same region measured in coordinates shifted by -origin.
  AreaMoments shiftedTo(const AcGePoint2d& origin) const;
  // The same region measured with the axes scaled, rotated or reflected
  // by the 2x2 matrix [[c00, c01], [c10, c11]] (new = matrix * old) and
  // then shifted by offset.
  AreaMoments mapped(double c00, double c01, double c10, double c11, const AcGeVector2d& offset) const;
};

// Signed by orientation (positive counter-clockwise), measured in
// coordinates relative to origin (pass a point near the loop for
// precision).
AreaMoments loop_moments(const ProfileLoop& loop, const AcGePoint2d& origin);
double loop_perimeter(const ProfileLoop& loop);

// Widens [lo, hi] by the loop's edges lifted to height z of the profile
// plane and carried into space by placement (a similarity).
void extend_by_loop(const ProfileLoop& loop, double z, const AcGeMatrix3d& placement, AcGePoint3d& lo,
                    AcGePoint3d& hi, bool& empty);

}  // namespace standin::modeler::internal
