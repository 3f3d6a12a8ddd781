// AcDbArc.
#include "cad/db/entities/arc.h"

#include <cmath>
#include <numbers>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/ocs.h"
#include "cad/ge/circ_arc3d.h"

// Keeps a circular arc as a world centre, a unit normal, a radius and two angles in radians
// measured in the plane of that normal, and converts it to and from DXF groups and curve geometry.
// Angles are folded into one turn when stored, so the end may be smaller than the start.
// totalAngle undoes that, and the parameter methods run from the start angle to the start plus
// totalAngle. The setters and transformBy need the arc open for write.
ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, "ARC", "")

using namespace standin::internal;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -90 degrees
// becomes 270, and 450 becomes 90.
double reduce(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a;
}
}  // namespace

struct ArcFields {
  using T = AcDbArc;
  // The arc writes the circle's groups under the circle's marker, as DXF has
  // it, then its angles.
  static constexpr standin::DxfField<T> kCircleFields[] = {
      standin::dxf::real<&T::m_thickness, 0.0>(39),
      {10, [](const T& o, AcDbDxfFiler& f, short c) { f.writePoint3d(c, world_to_ocs(o.m_center, o.m_normal)); },
       [](T& o, const resbuf& rb) {
         // Still in plane coordinates here: the normal of group 210 may come later in the list, so
         // dxfInFields converts the centre once all groups are in.
         o.m_center = point_of(rb);
         return Acad::eOk;
       }},
      {40, [](const T& o, AcDbDxfFiler& f, short c) { f.writeDouble(c, o.m_radius); },
       [](T& o, const resbuf& rb) {
         // The negated test refuses NaN along with zero and negative radii.
         if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
         o.m_radius = rb.resval.rreal;
         return Acad::eOk;
       }},
      standin::dxf::vector<&T::m_normal>(210),
  };
  static constexpr standin::DxfField<T> kArcFields[] = {
      {50, [](const T& o, AcDbDxfFiler& f, short c) { f.writeAngle(c, o.m_startAngle); },
       [](T& o, const resbuf& rb) {
         o.m_startAngle = reduce(rb.resval.rreal * std::numbers::pi / 180.0);
         return Acad::eOk;
       }},
      {51, [](const T& o, AcDbDxfFiler& f, short c) { f.writeAngle(c, o.m_endAngle); },
       [](T& o, const resbuf& rb) {
         o.m_endAngle = reduce(rb.resval.rreal * std::numbers::pi / 180.0);
         return Acad::eOk;
       }},
  };
};

AcDbArc::AcDbArc() = default;
// A constructor returns no status, so a zero normal falls back to the Z axis where setNormal would
// refuse it. The radius is taken unchecked, which is why buildGeometry and getParamAtDist test it.
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center),
      m_radius(radius),
      m_startAngle(reduce(startAngle)),
      m_endAngle(reduce(endAngle)),
      m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()) {}
AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}
AcDbArc::~AcDbArc() = default;

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_center = center;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setRadius(double radius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(radius > 0.0)) return Acad::eInvalidInput;
  m_radius = radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_startAngle = reduce(angle);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_endAngle = reduce(angle);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}

// Equal angles count as a full circle, since a zero sweep also gets a turn added. Start 350 and
// end 10 degrees give -340 + 360 = 20.
double AcDbArc::totalAngle() const {
  const double sweep = m_endAngle - m_startAngle;
  return sweep > 0.0 ? sweep : sweep + kTwoPi;
}

bool AcDbArc::buildGeometry(CurveGeometry& geometry) const {
  if (!(m_radius > 0.0)) return false;
  // Start plus sweep, not m_endAngle, so that the interval rises: 350 to 370 degrees rather than
  // 350 to 10.
  const double end = m_startAngle + totalAngle();
  // The plane's X axis in world terms, from which the angles are measured; subtracting the origin
  // turns the transformed point into a vector.
  const AcGeVector3d ref = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(1.0, 0.0, 0.0) - AcGePoint3d::kOrigin;
  geometry.add(new AcGeCircArc3d(m_center, m_normal, ref, m_radius, m_startAngle, end), m_startAngle, end);
  return true;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
  param = m_startAngle;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
  param = m_startAngle + totalAngle();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const { return getPointAtParam(m_startAngle, point); }
Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const {
  return getPointAtParam(m_startAngle + totalAngle(), point);
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
  // Parameters are not folded: on an arc from 350 to 10 degrees, 370 is valid and 10 is refused.
  // The slack admits end values that carry rounding.
  if (param < m_startAngle - 1e-10 || param > m_startAngle + totalAngle() + 1e-10) return Acad::eInvalidInput;
  point = ocs_to_world(AcGePoint3d(m_radius * std::cos(param), m_radius * std::sin(param), 0.0), m_normal) +
          m_center.asVector();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
  if (param < m_startAngle - 1e-10 || param > m_startAngle + totalAngle() + 1e-10) return Acad::eInvalidInput;
  dist = (param - m_startAngle) * m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
  // The radius test guards the division below. With radius 2 and start 0, a distance of pi gives
  // the parameter pi / 2.
  if (!(m_radius > 0.0) || dist < -1e-10 || dist > totalAngle() * m_radius + 1e-10) return Acad::eInvalidInput;
  param = m_startAngle + dist / m_radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (param < m_startAngle - 1e-10 || param > m_startAngle + totalAngle() + 1e-10) return Acad::eInvalidInput;
  // The derivative is taken by the angle, so its length is the radius, not 1.
  AcGeVector3d d(-m_radius * std::sin(param), m_radius * std::cos(param), 0.0);
  d.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  firstDeriv = d;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  // The circular segment: r^2 / 2 (theta - sin theta).
  const double theta = totalAngle();
  // For radius 2 a half circle gives 2 * (pi - 0) = 2 pi, and a full one 4 pi, the whole disc.
  area = m_radius * m_radius / 2.0 * (theta - std::sin(theta));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Uneven scaling would make an ellipse. The test precedes all changes, so a refused call leaves
  // the arc as it was.
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  // The end points are computed from centre, normal and radius, so they must be taken before those
  // change.
  AcGePoint3d start, end;
  getStartPoint(start);
  getEndPoint(end);
  start.transformBy(xform);
  end.transformBy(xform);
  m_center.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  m_normal = n.normal();
  m_radius *= uniform_scale(xform);
  // A reflection turns the arc's sense: the image runs from the old end.
  if (xform.det() < 0.0) std::swap(start, end);
  // The angles are measured afresh because a new normal can bring new plane axes. Mirroring x on
  // an arc from 0 to 90 degrees moves its ends to 180 and 90; after the swap it runs from 90 to
  // 180.
  const AcGePoint3d s = world_to_ocs(start, m_normal), e = world_to_ocs(end, m_normal);
  const AcGePoint3d c = world_to_ocs(m_center, m_normal);
  m_startAngle = reduce(std::atan2(s.y - c.y, s.x - c.x));
  m_endAngle = reduce(std::atan2(e.y - c.y, e.x - c.x));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  // The marker order must match dxfInFields, since the reader looks only at the next marker.
  filer->writeSubclassMarker("AcDbCircle");
  standin::dxfOutTable(*this, *filer, ArcFields::kCircleFields);
  filer->writeSubclassMarker("AcDbArc");
  standin::dxfOutTable(*this, *filer, ArcFields::kArcFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbCircle")) return Acad::eBadDxfSequence;
  resbuf rb;
  // Codes missing from the table are passed over. In a list without markers this loop therefore
  // runs past 50 and 51, and the arc loop picks them up after atSubclassData has rewound the list.
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, ArcFields::kCircleFields, es) && es != Acad::eOk) return es;
  }
  if (!filer->atSubclassData("AcDbArc")) return Acad::eBadDxfSequence;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, ArcFields::kArcFields, es) && es != Acad::eOk) return es;
  }
  // Group 40 may be absent, in which case the table's own check never ran.
  if (!(m_radius > 0.0)) return Acad::eInvalidInput;
  m_center = ocs_to_world(m_center, m_normal);
  return Acad::eOk;
}
