// AcDbLine.
#include "cad/db/entities/line.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/ge/line_seg3d.h"

// Keeps a segment as its two end points, a thickness and a unit normal, and answers the curve
// queries directly from the end points. The parameter is the distance from the start, so the
// length is computed afresh from the points whenever it is needed and parameter and distance are
// the same number. The setters and transformBy refuse to work unless the object is open for write.
// DXF output and input share one field table, each after the AcDbCurve level and the AcDbLine
// marker.
ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, "LINE", "")

struct LineFields {
  using T = AcDbLine;
  // Both dxfOutFields and dxfInFields use this table, so a group added here is written and read
  // alike.
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::real<&T::m_thickness, 0.0>(39),
      standin::dxf::point<&T::m_start>(10),
      standin::dxf::point<&T::m_end>(11),
      standin::dxf::vector<&T::m_normal>(210),
  };
};

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
AcDbLine::~AcDbLine() = default;

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start = point;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_end = point;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A zero vector has no direction to bring to unit length, so the old normal stays.
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

// The segment is added with the range 0 to its length, the same range getStartParam and
// getEndParam report; the two must stay in step.
bool AcDbLine::buildGeometry(standin::internal::CurveGeometry& geometry) const {
  geometry.add(new AcGeLineSeg3d(m_start, m_end), 0.0, m_start.distanceTo(m_end));
  return true;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
  param = m_start.distanceTo(m_end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
  point = m_start;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
  point = m_end;
  return Acad::eOk;
}

// The parameter is turned into a fraction of the length: from (0, 0, 0) to (10, 0, 0), parameter
// 2.5 gives 0.25 and the point (2.5, 0, 0). A line without length returns its start point instead
// of dividing by zero. Parameters up to 1e-10 outside the range are accepted and not clamped.
Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
  const double length = m_start.distanceTo(m_end);
  if (param < -1e-10 || param > length + 1e-10) return Acad::eInvalidInput;
  point = length == 0.0 ? m_start : m_start + (m_end - m_start) * (param / length);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
  const double length = m_start.distanceTo(m_end);
  if (param < -1e-10 || param > length + 1e-10) return Acad::eInvalidInput;
  dist = param;
  return Acad::eOk;
}

// Distance and parameter are the same number here, so the one range check serves both directions.
Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
  return getDistAtParam(dist, param);
}

// The parameter is a distance, so the derivative is the unit vector from start to end, the same at
// each parameter.
Acad::ErrorStatus AcDbLine::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  const double length = m_start.distanceTo(m_end);
  if (param < -1e-10 || param > length + 1e-10) return Acad::eInvalidInput;
  firstDeriv = length == 0.0 ? AcGeVector3d() : (m_end - m_start) / length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getArea(double& area) const {
  area = 0.0;
  return Acad::eOk;
}

// The double cross product removes from m_normal its part along the line. With direction (1, 0, 1)
// and normal (0, 0, 1) the first product is (0, -1, 0) and the second (-1, 0, 1), which is
// perpendicular to the line and leans towards the old normal.
Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const AcGeVector3d direction = m_end - m_start;
  if (direction.isZeroLength()) {
    plane = AcGePlane(m_start, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  // A plane containing the line, as near to its normal as the line allows.
  AcGeVector3d normal = direction.crossProduct(m_normal).crossProduct(direction);
  // The product vanishes when the line runs parallel to m_normal, as a vertical line does with the
  // default normal; a perpendicular of the line then stands in.
  if (normal.isZeroLength()) normal = direction.perpVector();
  plane = AcGePlane(m_start, normal.normal());
  planarity = AcDb::kLinear;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  // A matrix that flattens the normal to zero leaves the old one in place, so m_normal keeps unit
  // length.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbLine");
  standin::dxfOutTable(*this, *filer, LineFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  // The curve level must be followed by this class's marker; without it the read stops before a
  // field of this class is touched.
  if (!filer->atSubclassData("AcDbLine")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, LineFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
