// The measures a mass-properties query returns for solids (unit density) and
// for regions.
#pragma once

#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector2d.h"
#include "cad/ge/vector3d.h"

namespace standin::modeler {

struct MassProperties {
  double volume = 0.0;
  AcGePoint3d centroid;
  // About the world X, Y and Z axes through the world origin:
  // integral of (y^2 + z^2), (x^2 + z^2), (x^2 + y^2).
  double momInertia[3] = {0.0, 0.0, 0.0};
  // About the world origin: integral of x y, y z and z x (in that order).
  double prodInertia[3] = {0.0, 0.0, 0.0};
  // About the centroid, ascending, with their unit axes (right-handed).
  double prinMoments[3] = {0.0, 0.0, 0.0};
  AcGeVector3d prinAxes[3];
  // sqrt(momInertia[i] / volume).
  double radiiGyration[3] = {0.0, 0.0, 0.0};
  AcGePoint3d extentsMin;
  AcGePoint3d extentsMax;
};

// Area properties in a plane coordinate system (the region's own, or one the
// caller gives): all coordinates are along that system's two axes.
struct AreaProperties {
  double perimeter = 0.0;
  double area = 0.0;
  AcGePoint2d centroid;
  // About the frame's X and Y axes through its origin: integral of y^2 and
  // of x^2.
  double momInertia[2] = {0.0, 0.0};
  // Integral of x y about the origin.
  double prodInertia = 0.0;
  // About the centroid, ascending, with their unit axes.
  double prinMoments[2] = {0.0, 0.0};
  AcGeVector2d prinAxes[2];
  // sqrt(momInertia[i] / area).
  double radiiGyration[2] = {0.0, 0.0};
  AcGePoint2d extentsLow;
  AcGePoint2d extentsHigh;
};

}  // namespace standin::modeler
