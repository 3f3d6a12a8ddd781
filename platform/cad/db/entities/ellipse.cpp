// AcDbEllipse.
#include "cad/db/entities/ellipse.h"

#include <cmath>
#include <numbers>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/ocs.h"
#include "cad/ge/ellip_arc3d.h"

// Stores an ellipse or elliptical arc as a centre, a unit normal, a major axis vector, a radius
// ratio and two parameters in radians. The minor axis is not stored but derived from the normal,
// major axis and ratio, so edits and transforms must keep the first two perpendicular. Start and
// end stay as given, and the queries that need a range pass them through sweep_of, which makes the
// end follow the start. DXF input and output share one field table.
ACRX_DXF_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, "ELLIPSE", "")

using namespace standin::internal;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

struct EllipseFields {
  using T = AcDbEllipse;
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::point<&T::m_center>(10),
      {11, [](const T& o, AcDbDxfFiler& f, short c) { f.writeVector3d(c, o.m_majorAxis); },
       [](T& o, const resbuf& rb) {
         // A zero axis has to stop the read, because buildGeometry divides by the axis length.
         o.m_majorAxis.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
         return o.m_majorAxis.isZeroLength() ? Acad::eInvalidInput : Acad::eOk;
       }},
      standin::dxf::vector<&T::m_normal>(210),
      {40, [](const T& o, AcDbDxfFiler& f, short c) { f.writeDouble(c, o.m_ratio); },
       [](T& o, const resbuf& rb) {
         // The negated test also rejects NaN. A ratio a rounding error above 1 is accepted here,
         // unlike in set, and clamped to 1 on the next line.
         if (!(rb.resval.rreal > 0.0 && rb.resval.rreal <= 1.0 + 1e-12)) return Acad::eInvalidInput;
         o.m_ratio = std::fmin(rb.resval.rreal, 1.0);
         return Acad::eOk;
       }},
      // Parameters in radians, not degrees.
      standin::dxf::real<&T::m_startParam>(41),
      standin::dxf::real<&T::m_endParam>(42),
  };
};

AcDbEllipse::AcDbEllipse() = default;
// The status of set is dropped, so rejected arguments leave the members at their defaults.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}
AcDbEllipse::~AcDbEllipse() = default;

// Every check comes before the first assignment, so a failure changes nothing.
Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (majorAxis.isZeroLength() || unitNormal.isZeroLength()) return Acad::eInvalidInput;
  if (!(radiusRatio > 0.0 && radiusRatio <= 1.0)) return Acad::eInvalidInput;
  // The dot product of the unit vectors is the cosine of their angle; minorAxis gets its length
  // right only when they are perpendicular.
  if (std::fabs(unitNormal.normal().dotProduct(majorAxis.normal())) > 1e-8) return Acad::eInvalidInput;
  m_center = center;
  m_normal = unitNormal.normal();
  m_majorAxis = majorAxis;
  m_ratio = radiusRatio;
  m_startParam = startAngle;
  m_endParam = endAngle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_center = center;
  return Acad::eOk;
}
// With a unit normal the cross product keeps the major length: normal Z, axis (4,0,0) and ratio
// 0.5 give (0,2,0).
AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_majorAxis) * m_ratio; }
Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(ratio > 0.0 && ratio <= 1.0)) return Acad::eInvalidInput;
  m_ratio = ratio;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_startParam = angle;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_endParam = angle;
  return Acad::eOk;
}

namespace {
// The sweep in (0, 2 pi]: equal ends mean the whole ellipse.
double sweep_of(double start, double end) {
  // fmod keeps the sign of the difference, so an end below the start needs one turn added: from
  // 3pi/2 to pi/2 gives -pi, then pi.
  double sweep = std::fmod(end - start, kTwoPi);
  if (sweep <= 1e-12) sweep += kTwoPi;
  return sweep;
}
}  // namespace

bool AcDbEllipse::isClosed() const { return std::fabs(sweep_of(m_startParam, m_endParam) - kTwoPi) < 1e-10; }

bool AcDbEllipse::buildGeometry(CurveGeometry& geometry) const {
  if (isNull()) return false;
  const double major = m_majorAxis.length();
  const double end = m_startParam + sweep_of(m_startParam, m_endParam);
  // The arc takes unit directions and separate radii, hence both divisions by the major length.
  geometry.add(new AcGeEllipArc3d(m_center, m_majorAxis / major, m_normal.crossProduct(m_majorAxis) / major, major,
                                  major * m_ratio, m_startParam, end),
               m_startParam, end);
  return true;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
  param = m_startParam;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
  // This can differ from the stored end: 3pi/2 to pi/2 reports 5pi/2.
  param = m_startParam + sweep_of(m_startParam, m_endParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
  // The range is not wrapped: for an arc from 3pi/2 to pi/2, 5pi/2 is accepted and pi/2 refused.
  if (param < m_startParam - 1e-10 || param > m_startParam + sweep_of(m_startParam, m_endParam) + 1e-10)
    return Acad::eInvalidInput;
  // The parameter is not the angle seen from the centre: with radii 4 and 2, pi/4 gives (2.83,
  // 1.41), about 26.6 degrees.
  point = m_center + m_majorAxis * std::cos(param) + minorAxis() * std::sin(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (param < m_startParam - 1e-10 || param > m_startParam + sweep_of(m_startParam, m_endParam) + 1e-10)
    return Acad::eInvalidInput;
  firstDeriv = m_majorAxis * -std::sin(param) + minorAxis() * std::cos(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
  // The sector from the centre minus the triangle of the chord:
  // ab/2 (sweep - sin(sweep)), exact for any parameter range.
  const double a = m_majorAxis.length(), b = a * m_ratio;
  const double sweep = sweep_of(m_startParam, m_endParam);
  // Beyond half a turn the sine is negative and the triangle is added; a full turn leaves pi*a*b.
  area = a * b / 2.0 * (sweep - std::sin(sweep));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Ratio and parameters are left untouched below, which holds only if the shape keeps its
  // proportions.
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  // FIXME: a reflection would reverse the parameter's sense; not supported.
  if (xform.det() < 0.0) return Acad::eNotImplementedYet;
  m_center.transformBy(xform);
  m_majorAxis.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  // Scaling lengthens the normal too; without this, minorAxis would apply the scale twice.
  m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbEllipse");
  standin::dxfOutTable(*this, *filer, EllipseFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbEllipse")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    // The status counts only when the table recognises the group code; other codes are skipped.
    if (standin::dxfInTable(*this, rb, EllipseFields::kFields, es) && es != Acad::eOk) return es;
  }
  // Absent groups raise no error in the loop, so the finished entity is tested as a whole.
  return isNull() ? Acad::eInvalidInput : Acad::eOk;
}
