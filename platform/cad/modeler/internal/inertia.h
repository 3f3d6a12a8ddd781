// Volume moments of solids (integrals of 1, p and p p^T), their change under
// a similarity, and the mass properties and principal axes they give.
#pragma once

#include "cad/ge/matrix3d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"
#include "cad/modeler/internal/area_moments.h"
#include "cad/modeler/mass_properties.h"

namespace standin::modeler::internal {

struct VolumeMoments {
  double v = 0.0;
  double s[3] = {0.0, 0.0, 0.0};
  double j[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};

// A profile region in the XY plane extruded over z in [z0, z1].
VolumeMoments prism_moments(const AreaMoments& area, double z0, double z1);

// Mass properties of the solid whose moments in its local coordinates are
// `local` (volume positive) once the similarity toWorld carries it into the
// world; extents are left for the caller. The principal moments are taken
// about the centroid in local coordinates and only rotated and scaled, so a
// solid far from the origin keeps their digits.
void fill_mass_properties(const VolumeMoments& local, const AcGeMatrix3d& toWorld, MassProperties& props);

// Area properties from the moments (area must be positive); extents and
// perimeter are left for the caller.
void fill_area_properties(const AreaMoments& m, AreaProperties& props);

// Eigenvalues (ascending) and unit eigenvectors (a right-handed set) of a
// symmetric 3x3 matrix, by Jacobi rotations.
void symmetric_eigen(const double a[3][3], double values[3], AcGeVector3d vectors[3]);

}  // namespace standin::modeler::internal
