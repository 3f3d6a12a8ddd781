// Planar profiles for regions and extrusions: closed loops of straight and
// circular edges, one outer loop with any number of holes, in the
// coordinates of the profile's own plane.
//
//   standin::modeler::Profile plate;
//   plate.outer = {{{0, 0}}, {{4, 0}}, {{4, 3}}, {{0, 3}}};     // a rectangle
//   plate.holes.push_back(standin::modeler::circleLoop({2, 1.5}, 0.5));
//   standin::modeler::Region region;
//   if (region.create(plate) == Acad::eOk) ...
//
// Status codes of this area (every function leaves its outputs untouched on
// failure):
//   eOk                  success
//   eInvalidInput        a value that is not finite; a negative size; a curve
//                        other than a line segment or circular arc; an open
//                        loop; loops that cross or touch, or a loop that
//                        crosses itself; a hole outside the outer loop or
//                        inside another hole; a transformation that is not a
//                        rigid motion with a uniform scale
//   eDegenerateGeometry  a zero size, a loop that encloses no area, a zero
//                        extrusion height, a transformation that scales by 0
//   eNotImplementedYet   a shape this modeller does not build (a torus whose
//                        tube is wider than its ring)
//   eNonCoplanarGeometry a frame for area properties that is not the region's
//                        plane
//   eNotApplicable       a query on an empty solid or region
#pragma once

#include <vector>

#include "cad/base/error_status.h"
#include "cad/ge/curve2d.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/point2d.h"

namespace standin::modeler {

// One vertex of a loop and the edge that leaves it for the next vertex (the
// last vertex's edge returns to the first): straight for bulge 0, otherwise
// a circular arc with bulge = tan(included angle / 4), positive
// counter-clockwise, as a polyline stores its arcs.
struct ProfileVertex {
  AcGePoint2d point;
  double bulge = 0.0;
};

// A closed loop; it need not repeat its first vertex (a repeated one makes
// a zero-length edge, which is dropped).
using ProfileLoop = std::vector<ProfileVertex>;

// An outer loop and the holes inside it, each in either orientation.
struct Profile {
  ProfileLoop outer;
  std::vector<ProfileLoop> holes;
};

// A full circle as a loop of two half arcs, counter-clockwise.
ProfileLoop circleLoop(const AcGePoint2d& center, double radius);

// The loop that runs through the curves in order: line segments and circular
// arcs (and composite curves made of them), each starting where the one
// before ends and the last ending where the first starts, within a
// tolerance of 1e-9 of the loop's size. Success: eOk, loop replaced.
// Failure: eInvalidInput (another kind of curve, an arc with no shape, a
// null pointer, no curves, a gap), loop untouched.
[[nodiscard]] Acad::ErrorStatus loopFromCurves(const std::vector<const AcGeCurve2d*>& curves, ProfileLoop& loop);
// The same for the untyped curve list a hatch loop or a composite curve
// gives (each entry an AcGeCurve2d*).
[[nodiscard]] Acad::ErrorStatus loopFromCurves(const AcGeVoidPointerArray& curves, ProfileLoop& loop);

// Checks a profile and brings it to the form the modeller measures: zero-
// length edges dropped, the outer loop counter-clockwise and the holes
// clockwise. Success: eOk with result replaced. Failure: a code from the
// table above, result untouched.
[[nodiscard]] Acad::ErrorStatus normalizeProfile(const Profile& profile, Profile& result);

}  // namespace standin::modeler
