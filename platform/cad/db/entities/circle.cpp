// AcDbCircle.
#include "cad/db/entities/circle.h"

#include <cmath>
#include <numbers>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/ocs.h"
#include "cad/ge/circ_arc3d.h"

// Models a full circle by centre, normal and radius, and answers the curve protocol with closed
// formulas where they exist. The parameter is an angle from 0 to 2 pi, and the point, distance and
// derivative getters apply the same range test to it. Measures not overridden here, such as
// getClosestPointTo, come from AcDbCurve and reach the circle through buildGeometry. Both DXF
// methods work from one group table, and the centre changes between world and OCS coordinates on
// the way.
ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, "CIRCLE", "")

using namespace standin::internal;

struct CircleFields {
  using T = AcDbCircle;
  // One entry per DXF group, pairing its writer with its reader, so a group added here serves
  // dxfOutFields and dxfInFields together.
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::real<&T::m_thickness, 0.0>(39),
      {10, [](const T& o, AcDbDxfFiler& f, short c) { f.writePoint3d(c, world_to_ocs(o.m_center, o.m_normal)); },
       [](T& o, const resbuf& rb) {
         o.m_center = point_of(rb);  // OCS until the normal is known
         return Acad::eOk;
       }},
      {40, [](const T& o, AcDbDxfFiler& f, short c) { f.writeDouble(c, o.m_radius); },
       [](T& o, const resbuf& rb) {
         // Written as a negated comparison so that NaN is refused along with zero and negative
         // radii.
         if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
         o.m_radius = rb.resval.rreal;
         return Acad::eOk;
       }},
      standin::dxf::vector<&T::m_normal>(210),
  };
};

// Leaves the radius at 0, so buildGeometry and getGeomExtents fail until a positive radius is set
// or read.
AcDbCircle::AcDbCircle() = default;
// A zero-length normal falls back to the Z axis, since it has no direction to normalise. The
// radius is stored unchecked, unlike in setRadius.
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_radius(radius), m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()) {}
AcDbCircle::~AcDbCircle() = default;

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_center = center;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  // Kept at unit length because getGeomExtents takes the components as direction cosines.
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}
double AcDbCircle::circumference() const { return 2.0 * std::numbers::pi * m_radius; }

bool AcDbCircle::buildGeometry(CurveGeometry& geometry) const {
  if (!(m_radius > 0.0)) return false;
  // The single piece spans the same 0 to 2 pi that getStartParam and getEndParam report, so
  // parameters found by the base class mean the same angles here.
  geometry.add(new AcGeCircArc3d(m_center, m_normal, m_radius), 0.0, 2.0 * std::numbers::pi);
  return true;
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
  param = 2.0 * std::numbers::pi;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& point) const { return getPointAtParam(0.0, point); }
// Uses parameter 0 rather than 2 pi, so the end point equals the start point exactly, without the
// rounding of sin(2 pi).
Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const { return getPointAtParam(0.0, point); }

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
  if (param < -1e-10 || param > 2.0 * std::numbers::pi + 1e-10) return Acad::eInvalidInput;
  // The offset is turned into the circle's plane first and the world centre added after. With
  // radius 2, normal Z and centre (5, 0, 0), pi/2 gives (5, 2, 0).
  point = ocs_to_world(AcGePoint3d(m_radius * std::cos(param), m_radius * std::sin(param), 0.0), m_normal) +
          m_center.asVector();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
  if (param < -1e-10 || param > 2.0 * std::numbers::pi + 1e-10) return Acad::eInvalidInput;
  dist = param * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
  // The radius test comes first because the next step divides by it.
  if (!(m_radius > 0.0) || dist < -1e-10 || dist > circumference() + 1e-10) return Acad::eInvalidInput;
  param = dist / m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (param < -1e-10 || param > 2.0 * std::numbers::pi + 1e-10) return Acad::eInvalidInput;
  AcGeVector3d d(-m_radius * std::sin(param), m_radius * std::cos(param), 0.0);
  d.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  firstDeriv = d;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = std::numbers::pi * m_radius * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  if (!(m_radius > 0.0)) return Acad::eInvalidExtents;
  // Along each axis the circle reaches r * sqrt(1 - n_i^2) from its centre.
  const AcGeVector3d reach(m_radius * std::sqrt(1.0 - m_normal.x * m_normal.x),
                           m_radius * std::sqrt(1.0 - m_normal.y * m_normal.y),
                           m_radius * std::sqrt(1.0 - m_normal.z * m_normal.z));
  // With radius 5 and normal (0.6, 0, 0.8) the reach is (4, 5, 3).
  extents = AcDbExtents(m_center - reach, m_center + reach);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A non-uniform scale could turn the circle into an ellipse, which one radius cannot hold. The
  // test precedes the first change, so a refusal leaves the circle as it was.
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  m_center.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  // A scale of 3 also stretches the normal to length 3, hence the renormalising.
  m_normal = n.normal();
  m_radius *= uniform_scale(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbCircle");
  standin::dxfOutTable(*this, *filer, CircleFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbCircle")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, CircleFields::kFields, es) && es != Acad::eOk) return es;
  }
  // Catches a record without group 40, where a new circle still has radius 0.
  if (!(m_radius > 0.0)) return Acad::eInvalidInput;
  // Must follow the loop, because group 210 can arrive after group 10 and the conversion needs the
  // final normal.
  m_center = ocs_to_world(m_center, m_normal);
  return Acad::eOk;
}
