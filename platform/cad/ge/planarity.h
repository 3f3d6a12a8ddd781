// Planarity of a set of points: whether they span a plane, lie on one line
// or fill space. The database's getPlane of polylines and splines rests on
// it.
//
//   AcGePlane plane;
//   switch (standin::ge::classifyPoints(vertices, plane)) {
//     case standin::ge::Planarity::kPlanar: ...  // plane is their plane
#pragma once

#include "cad/ge/ge_context.h"
#include "cad/ge/point3d.h"

class AcGePlane;

namespace standin::ge {

enum class Planarity { kPlanar, kLinear, kNonPlanar };

// Classifies the points with the distance tolerance tol.equalPoint(),
// widened where the coordinates are so large that rounding alone exceeds it.
// kLinear also covers fewer than two distinct points. plane receives, for
// kPlanar, the points' plane; for kLinear, a plane containing their line,
// with the normal as close to the Z axis as the line allows (the Z axis
// itself for coincident points); for kNonPlanar it is left untouched. The
// normal is oriented to a positive Z component (failing that a positive Y,
// then X), and the plane's point is the foot of the perpendicular from the
// world origin, so the result does not depend on the order of the points.
Planarity classifyPoints(const AcGePoint3dArray& points, AcGePlane& plane,
                         const AcGeTol& tol = AcGeContext::gTol);

}  // namespace standin::ge
