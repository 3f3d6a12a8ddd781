// Solids: primitives and extrusions with closed-form measures, carried by a
// similarity.
#include "cad/modeler/solid.h"

#include "cad/modeler/internal/area_moments.h"
#include "cad/modeler/internal/gauss_legendre.h"
#include "cad/modeler/internal/inertia.h"
#include "cad/modeler/internal/similarity.h"
#include "cad/modeler/region.h"

#include "cad/ge/circ_arc3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin::modeler {
namespace {

constexpr double kPi = std::numbers::pi;

using internal::AreaMoments;
using internal::VolumeMoments;

// A size must be a positive finite number: negative is bad input, zero
// leaves nothing to measure.
Acad::ErrorStatus check_size(double value) {
  // The finite test is what catches NaN, which would pass both comparisons below it.
  if (!std::isfinite(value) || value < 0.0) return Acad::eInvalidInput;
  if (value == 0.0) return Acad::eDegenerateGeometry;
  return Acad::eOk;
}

// The first bad value decides the code: sizes (0, -1, 2) give eDegenerateGeometry, not
// eInvalidInput.
Acad::ErrorStatus check_sizes(std::initializer_list<double> values) {
  for (double v : values) {
    const Acad::ErrorStatus es = check_size(v);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// Runs counter-clockwise as long as x0 < x1 and y0 < y1, which is the orientation that the moment
// sums expect of an outer loop.
ProfileLoop rectangle(double x0, double y0, double x1, double y1) {
  return {{{x0, y0}, 0.0}, {{x1, y0}, 0.0}, {{x1, y1}, 0.0}, {{x0, y1}, 0.0}};
}

// Relies on clockwise holes giving negative moments, as the function of the same name in
// region.cpp does; keep the two in step.
AreaMoments profile_moments(const Profile& profile, const AcGePoint2d& origin) {
  AreaMoments m = internal::loop_moments(profile.outer, origin);
  for (const ProfileLoop& hole : profile.holes) m += internal::loop_moments(hole, origin);
  return m;
}

// Holes count in full, because getArea multiplies this length by the height to get the side walls,
// inner walls included.
double profile_perimeter(const Profile& profile) {
  double total = internal::loop_perimeter(profile.outer);
  for (const ProfileLoop& hole : profile.holes) total += internal::loop_perimeter(hole);
  return total;
}

// The frustum about Z over [-h/2, h/2] with radius r1 at the base and r2 at
// the top: each moment is a polynomial of degree at most 4 in z, so 4-point
// Gauss-Legendre is exact.
VolumeMoments frustum_moments(double h, double r1, double r2) {
  const auto& rule = internal::gauss_legendre<4>();
  // Linear in z: r1 at -h/2, r2 at h/2. The division needs a nonzero height, which createFrustum
  // ensures.
  auto radius = [&](double z) { return r1 + (r2 - r1) * (z + 0.5 * h) / h; };
  VolumeMoments m;
  // Each slice is a disc of area pi r^2. A cone with h = 3, r1 = 1, r2 = 0 gives v = pi and s[2] =
  // -0.75 pi, so its centroid lies at z = -0.75, a quarter of the height above the base.
  m.v = rule.integrate([&](double z) { const double r = radius(z); return kPi * r * r; }, -0.5 * h, 0.5 * h);
  m.s[2] = rule.integrate([&](double z) { const double r = radius(z); return kPi * r * r * z; }, -0.5 * h, 0.5 * h);
  m.j[2][2] =
      rule.integrate([&](double z) { const double r = radius(z); return kPi * r * r * z * z; }, -0.5 * h, 0.5 * h);
  // The integral of x^2 over a disc is pi r^4 / 4, and the same for y^2 by symmetry. The entries
  // of j are integrals of squared coordinates, not moments of inertia about an axis.
  const double planar =
      rule.integrate([&](double z) { const double r = radius(z); return kPi * r * r * r * r / 4.0; }, -0.5 * h, 0.5 * h);
  m.j[0][0] = planar;
  m.j[1][1] = planar;
  return m;
}

// The first point sets both corners, so whatever lo and hi held before is ignored while empty is
// true.
void include(AcGePoint3d& lo, AcGePoint3d& hi, bool& empty, const AcGePoint3d& p) {
  if (empty) {
    lo = p;
    hi = p;
    empty = false;
    return;
  }
  for (unsigned k = 0; k < 3; ++k) {
    lo[k] = std::min(lo[k], p[k]);
    hi[k] = std::max(hi[k], p[k]);
  }
}

void include_circle(AcGePoint3d& lo, AcGePoint3d& hi, bool& empty, double z, double r, const AcGeMatrix3d& placement) {
  // A zero radius is a cone's apex, which is placed as a single point instead of as a circle
  // without size.
  if (r == 0.0) {
    include(lo, hi, empty, placement * AcGePoint3d(0, 0, z));
    return;
  }
  AcGeCircArc3d circle(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis, r);
  // A similarity keeps a circle a circle, so the box is taken after placing it and stays tight
  // when the circle is tilted.
  circle.transformBy(placement);
  AcGePoint3d a;
  AcGePoint3d b;
  circle.orthoBoundBlock().getMinMaxPoints(a, b);
  include(lo, hi, empty, a);
  include(lo, hi, empty, b);
}

}  // namespace

Acad::ErrorStatus Solid::createBox(double xLen, double yLen, double zLen) {
  const Acad::ErrorStatus es = check_sizes({xLen, yLen, zLen});
  if (es != Acad::eOk) return es;
  // Building into a new Solid and moving it over this one at the end means that no placement or
  // size of an earlier shape carries over, and that a failed call changes nothing. The other
  // create methods do the same.
  Solid box;
  box.m_kind = Kind::kPrism;
  // The loop skips normalizeProfile, which is sound because positive sizes already make it
  // counter-clockwise with a nonzero area.
  box.m_profile.outer = rectangle(-0.5 * xLen, -0.5 * yLen, 0.5 * xLen, 0.5 * yLen);
  box.m_z0 = -0.5 * zLen;
  box.m_z1 = 0.5 * zLen;
  *this = std::move(box);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createWedge(double xLen, double yLen, double zLen) {
  const Acad::ErrorStatus es = check_sizes({xLen, yLen, zLen});
  if (es != Acad::eOk) return es;
  // A triangle in the XZ plane swept along Y: the prism's local (u, v, w)
  // is the solid's (x, z, -y).
  Solid wedge;
  wedge.m_kind = Kind::kPrism;
  // The right angle sits at low x and low z, so the sloping face falls from the top edge at -x to
  // the bottom edge at +x. The corners run counter-clockwise in (x, z). With sizes 4, 2, 3 the
  // volume is 0.5 * 4 * 3 * 2 = 12, half the box.
  wedge.m_profile.outer = {{{-0.5 * xLen, -0.5 * zLen}, 0.0}, {{0.5 * xLen, -0.5 * zLen}, 0.0},
                           {{-0.5 * xLen, 0.5 * zLen}, 0.0}};
  wedge.m_z0 = -0.5 * yLen;
  wedge.m_z1 = 0.5 * yLen;
  // X cross Z is -Y, so this third axis keeps the placement right-handed; +Y would make it a
  // reflection.
  wedge.m_placement.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis,
                                   -AcGeVector3d::kYAxis);
  *this = std::move(wedge);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createCylinder(double height, double radius) {
  // Equal radii make the wall straight. A zero radius fails there as two zero radii.
  return createFrustum(height, radius, radius);
}

Acad::ErrorStatus Solid::createCone(double height, double baseRadius) {
  return createFrustum(height, baseRadius, 0.0);
}

Acad::ErrorStatus Solid::createFrustum(double height, double baseRadius, double topRadius) {
  Acad::ErrorStatus es = check_size(height);
  if (es != Acad::eOk) return es;
  // check_size would not do here, since one radius may be zero to form a cone. Only both being
  // zero leaves no body.
  for (double r : {baseRadius, topRadius})
    if (!std::isfinite(r) || r < 0.0) return Acad::eInvalidInput;
  if (baseRadius == 0.0 && topRadius == 0.0) return Acad::eDegenerateGeometry;
  Solid frustum;
  frustum.m_kind = Kind::kFrustum;
  frustum.m_height = height;
  frustum.m_radius1 = baseRadius;
  frustum.m_radius2 = topRadius;
  *this = std::move(frustum);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createSphere(double radius) {
  const Acad::ErrorStatus es = check_size(radius);
  if (es != Acad::eOk) return es;
  Solid sphere;
  sphere.m_kind = Kind::kSphere;
  sphere.m_radius1 = radius;
  *this = std::move(sphere);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createTorus(double majorRadius, double minorRadius) {
  const Acad::ErrorStatus es = check_sizes({majorRadius, minorRadius});
  if (es != Acad::eOk) return es;
  // A tube as wide as the ring or wider fills the hole and overlaps itself;
  // the closed forms below hold only without that overlap.
  if (minorRadius >= majorRadius) return Acad::eNotImplementedYet;
  Solid torus;
  torus.m_kind = Kind::kTorus;
  // The two radius fields change meaning with m_kind: ring and tube here, base and top for a
  // frustum, and only the first is set for a sphere. Read them only after checking the kind.
  torus.m_radius1 = majorRadius;
  torus.m_radius2 = minorRadius;
  *this = std::move(torus);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createExtrusion(const Profile& profile, double height) {
  if (!std::isfinite(height)) return Acad::eInvalidInput;
  if (height == 0.0) return Acad::eDegenerateGeometry;
  Profile normalized;
  const Acad::ErrorStatus es = normalizeProfile(profile, normalized);
  if (es != Acad::eOk) return es;
  Solid prism;
  prism.m_kind = Kind::kPrism;
  prism.m_profile = std::move(normalized);
  // A negative height sweeps downwards: -5 gives the range -5 to 0. Keeping m_z0 below m_z1
  // matters because getArea uses their difference as a positive height.
  prism.m_z0 = std::min(0.0, height);
  prism.m_z1 = std::max(0.0, height);
  *this = std::move(prism);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::createExtrusion(const Region& region, double height) {
  // The region is an argument here, so an empty one is bad input and not a query that does not
  // apply.
  if (region.isNull()) return Acad::eInvalidInput;
  if (!std::isfinite(height)) return Acad::eInvalidInput;
  if (height == 0.0) return Acad::eDegenerateGeometry;
  // The placement scales the local height, and a reflecting placement turns
  // local +Z against the region's normal.
  const AcGeMatrix3d& placement = region.m_placement;
  const double s = internal::similarity_scale(placement);
  // With a scale of 2, a height of 6 becomes 3 in local units, and the placement stretches it back
  // to 6. If the placement also reflects, it becomes -3, so that the sweep still follows the
  // normal that getPlane reports.
  const double local = (placement.det() < 0.0 ? -height : height) / s;
  Solid prism;
  prism.m_kind = Kind::kPrism;
  // The region's profile is already normalised, so it is copied without another check.
  prism.m_profile = region.m_profile;
  prism.m_z0 = std::min(0.0, local);
  prism.m_z1 = std::max(0.0, local);
  prism.m_placement = placement;
  *this = std::move(prism);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::transformBy(const AcGeMatrix3d& matrix) {
  const Acad::ErrorStatus es = internal::check_similarity(matrix);
  if (es != Acad::eOk) return es;
  if (isNull()) return Acad::eNotApplicable;
  // Only the placement changes. Sizes and profile stay in local units, and the measures below
  // apply the placement's scale or the full map.
  m_placement.preMultBy(matrix);
  return Acad::eOk;
}

Acad::ErrorStatus Solid::getMassProperties(MassProperties& props) const {
  VolumeMoments local;
  // Each case fills the moments in local coordinates, and toWorld tells fill_mass_properties how
  // to carry them into the world. A case that measures about another point must adjust toWorld to
  // match.
  AcGeMatrix3d toWorld = m_placement;
  switch (m_kind) {
    case Kind::kNone:
      return Acad::eNotApplicable;
    case Kind::kPrism: {
      // Measured from the profile's first vertex, for precision far from
      // the origin, and carried back by the placement.
      const AcGePoint2d ref = m_profile.outer.front().point;
      local = internal::prism_moments(profile_moments(m_profile, ref), m_z0, m_z1);
      // The translation is on the right so that it acts first, turning coordinates relative to ref
      // back into profile coordinates before they are placed.
      toWorld = m_placement * AcGeMatrix3d::translation({ref.x, ref.y, 0.0});
      break;
    }
    case Kind::kFrustum:
      local = frustum_moments(m_height, m_radius1, m_radius2);
      break;
    case Kind::kSphere: {
      const double r = m_radius1;
      local.v = 4.0 / 3.0 * kPi * r * r * r;
      // By symmetry each axis has the same integral of its squared coordinate, v r^2 / 5, which
      // gives the factor 4/15.
      for (int i = 0; i < 3; ++i) local.j[i][i] = 4.0 / 15.0 * kPi * r * r * r * r * r;
      break;
    }
    case Kind::kTorus: {
      // Pappus for the volume; the second moments integrate the tube's
      // disc at distance R + u from the axis.
      const double big = m_radius1;
      const double r = m_radius2;
      // The tube's disc area, pi r^2, times the path of its centre, 2 pi R. With R = 3 and r = 1
      // the volume is 6 pi^2, about 59.2.
      local.v = 2.0 * kPi * kPi * big * r * r;
      // Half the integral of the squared distance from the axis, shared equally by x and y.
      // Expanding (R + u)^3 over the disc, the odd powers of u cancel, leaving R^3 and 3 R u^2. R
      // = 3 and r = 1 give 27 pi^2 + 2.25 pi^2.
      const double planar = kPi * kPi * big * big * big * r * r + 0.75 * kPi * kPi * big * r * r * r * r;
      local.j[0][0] = planar;
      local.j[1][1] = planar;
      local.j[2][2] = 0.5 * kPi * kPi * big * r * r * r * r;
      break;
    }
  }
  MassProperties result;
  // An empty solid has returned by now, so the getExtents call below cannot fail and its status
  // can be dropped.
  internal::fill_mass_properties(local, toWorld, result);
  (void)getExtents(result.extentsMin, result.extentsMax);
  props = result;
  return Acad::eOk;
}

Acad::ErrorStatus Solid::getArea(double& area) const {
  double local = 0.0;
  switch (m_kind) {
    case Kind::kNone:
      return Acad::eNotApplicable;
    case Kind::kPrism: {
      const double a = profile_moments(m_profile, m_profile.outer.front().point).a;
      // Two end faces plus the side walls. A 4 x 3 x 2 box gives 2 * 12 + 14 * 2 = 52.
      local = 2.0 * a + profile_perimeter(m_profile) * (m_z1 - m_z0);
      break;
    }
    case Kind::kFrustum: {
      const double r1 = m_radius1;
      const double r2 = m_radius2;
      // The slanted side, whose slant length is the hypotenuse, plus both end discs. A cone of
      // height 4 and base radius 3 has slant 5, so 15 pi + 9 pi = 24 pi. For a cylinder the slant
      // is just the height.
      local = kPi * (r1 + r2) * std::hypot(m_height, r1 - r2) + kPi * (r1 * r1 + r2 * r2);
      break;
    }
    case Kind::kSphere:
      local = 4.0 * kPi * m_radius1 * m_radius1;
      break;
    case Kind::kTorus:
      // The tube's circumference, 2 pi r, times the path of its centre, 2 pi R.
      local = 4.0 * kPi * kPi * m_radius1 * m_radius2;
      break;
  }
  const double s = internal::similarity_scale(m_placement);
  // The cases above work in local units, so the square of the scale is applied once here for all
  // kinds.
  area = s * s * local;
  return Acad::eOk;
}

Acad::ErrorStatus Solid::getExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  AcGePoint3d lo;
  AcGePoint3d hi;
  bool empty = true;
  switch (m_kind) {
    case Kind::kNone:
      return Acad::eNotApplicable;
    case Kind::kPrism:
      // A straight sweep reaches its extremes on the end faces' edges; the
      // holes lie inside the outer loop.
      internal::extend_by_loop(m_profile.outer, m_z0, m_placement, lo, hi, empty);
      // Both ends go into the same box, since under a tilted placement either one can hold the
      // extreme along an axis.
      internal::extend_by_loop(m_profile.outer, m_z1, m_placement, lo, hi, empty);
      break;
    case Kind::kFrustum:
      // The body is the convex hull of its two end circles, so their boxes together bound it
      // exactly. For a cone the top circle shrinks to the apex point.
      include_circle(lo, hi, empty, -0.5 * m_height, m_radius1, m_placement);
      include_circle(lo, hi, empty, 0.5 * m_height, m_radius2, m_placement);
      break;
    case Kind::kSphere: {
      // Turning a sphere does not change its box, so only the moved centre and the scaled radius
      // matter.
      const AcGePoint3d c = m_placement * AcGePoint3d::kOrigin;
      const double r = internal::similarity_scale(m_placement) * m_radius1;
      lo = c - AcGeVector3d(r, r, r);
      hi = c + AcGeVector3d(r, r, r);
      break;
    }
    case Kind::kTorus: {
      // The ring circle widened by the tube in every direction.
      include_circle(lo, hi, empty, 0.0, m_radius1, m_placement);
      // The solid torus is every point within the tube radius of the ring circle, so each face of
      // the circle's box moves out by exactly that radius. With ring 3 and tube 1, unplaced, the
      // box is -4 to 4 in x and y and -1 to 1 in z.
      const double r = internal::similarity_scale(m_placement) * m_radius2;
      lo -= AcGeVector3d(r, r, r);
      hi += AcGeVector3d(r, r, r);
      break;
    }
  }
  minPoint = lo;
  maxPoint = hi;
  return Acad::eOk;
}

}  // namespace standin::modeler
