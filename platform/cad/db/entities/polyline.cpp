// AcDbPolyline: the lightweight polyline.
#include "cad/db/entities/polyline.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/ocs.h"

// Stores a lightweight polyline as 2D vertices in the plane given by m_normal and m_elevation, and
// answers edits, measurements and DXF from them. toWorld is the way out of that plane, and
// buildGeometry uses it to hand AcDbCurve one segment per unit of parameter. numSegments decides
// whether the last vertex starts a segment, which it does only when the polyline is closed. A
// negative vertex width is a marker that getWidthsAt and the DXF writer replace with
// m_constantWidth, so code that reads the raw fields must handle it.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, "LWPOLYLINE", "")

using namespace standin::internal;

AcDbPolyline::AcDbPolyline() = default;
AcDbPolyline::AcDbPolyline(unsigned int numVerts) { m_vertices.reserve(numVerts); }
AcDbPolyline::~AcDbPolyline() = default;

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Equal to the size is allowed here and appends; removeVertexAt needs an existing vertex and so
  // uses >=.
  if (index > m_vertices.size()) return Acad::eInvalidIndex;
  m_vertices.insert(m_vertices.begin() + index, Vertex{point, bulge, startWidth, endWidth});
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  m_vertices.erase(m_vertices.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  point = m_vertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  // The 2D overload returns the stored coordinates, while this one also applies the elevation and
  // the normal.
  point = toWorld(m_vertices[index].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  m_vertices[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  bulge = m_vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  m_vertices[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  const Vertex& v = m_vertices[index];
  // Each end is resolved by itself: with constant width 2, stored widths of -1 and 0.5 come back
  // as 2 and 0.5.
  startWidth = v.startWidth < 0.0 ? m_constantWidth : v.startWidth;
  endWidth = v.endWidth < 0.0 ? m_constantWidth : v.endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  // Stored as given, so a negative value puts that end back on the constant width.
  m_vertices[index].startWidth = startWidth;
  m_vertices[index].endWidth = endWidth;
  return Acad::eOk;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  if (m_vertices.empty() || index >= m_vertices.size()) return kEmpty;
  if (m_vertices.size() == 1) return kPoint;
  const bool last = index + 1 == m_vertices.size();
  // The last vertex of an open polyline starts no segment, whatever its bulge.
  if (last && !m_closed) return kPoint;
  const AcGePoint2d& a = m_vertices[index].point;
  const AcGePoint2d& b = m_vertices[last ? 0 : index + 1].point;
  // Tested before the bulge, so two equal points give kCoincident even when a bulge is set.
  if (a.isEqualTo(b)) return kCoincident;
  return m_vertices[index].bulge != 0.0 ? kArc : kLine;
}

bool AcDbPolyline::isOnlyLines() const {
  // Counts segments, not vertices: a bulge left on the last vertex of an open polyline draws
  // nothing and is ignored.
  const int n = numSegments();
  for (int i = 0; i < n; ++i)
    if (m_vertices[static_cast<std::size_t>(i)].bulge != 0.0) return false;
  return true;
}

void AcDbPolyline::setClosed(bool closed) {
  if (isWriteEnabled()) m_closed = closed;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  if (m_vertices.empty()) {
    width = m_constantWidth;
    return Acad::eOk;
  }
  double first = 0.0, ignored = 0.0;
  // Widths are compared as resolved, so a vertex with its own width of 2 matches one that falls
  // back on a constant width of 2.
  getWidthsAt(0, first, ignored);
  // Starts at 0, because the first vertex's end width must also match its start width.
  for (unsigned int i = 0; i < m_vertices.size(); ++i) {
    double s = 0.0, e = 0.0;
    getWidthsAt(i, s, e);
    // The widths of the last vertex of an open polyline draw nothing.
    const bool drawn = m_closed || i + 1 < m_vertices.size();
    if (drawn && (std::fabs(s - first) >= 1e-8 || std::fabs(e - first) >= 1e-8)) return Acad::eNotApplicable;
  }
  width = first;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Negative is reserved as the marker for "no own width", so it cannot be a constant width.
  if (width < 0.0) return Acad::eInvalidInput;
  m_constantWidth = width;
  // Drops each vertex's own widths, so that they all follow m_constantWidth, including later
  // changes to it.
  for (Vertex& v : m_vertices) v.startWidth = v.endWidth = -1.0;
  return Acad::eOk;
}

void AcDbPolyline::setElevation(double elevation) {
  if (isWriteEnabled()) m_elevation = elevation;
}
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  // Kept at unit length for the coordinate conversions. The 2D points are not recomputed, so a new
  // normal moves the polyline in the world.
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}
void AcDbPolyline::setPlinegen(bool plinegen) {
  if (isWriteEnabled()) m_plinegen = plinegen;
}

int AcDbPolyline::numSegments() const {
  const int n = static_cast<int>(m_vertices.size());
  if (n < 2) return 0;
  // Four vertices give 3 segments when open and 4 when closed, the last one running from vertex 3
  // back to vertex 0.
  return m_closed ? n : n - 1;
}

AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& p) const {
  return ocs_to_world(AcGePoint3d(p.x, p.y, m_elevation), m_normal);
}

bool AcDbPolyline::buildGeometry(CurveGeometry& geometry) const {
  const int n = static_cast<int>(m_vertices.size());
  if (n == 0) return false;
  if (n == 1) {
    const AcGePoint3d p = toWorld(m_vertices[0].point);
    // A lone vertex becomes a segment of no length with parameters 0 to 0, so the curve still has
    // a point to give.
    geometry.add(bulge_segment(p, p, 0.0, m_normal), 0.0, 0.0);
    return true;
  }
  const int segments = numSegments();
  for (int i = 0; i < segments; ++i) {
    const Vertex& a = m_vertices[static_cast<std::size_t>(i)];
    const Vertex& b = m_vertices[static_cast<std::size_t>((i + 1) % n)];
    // Segment i covers parameters i to i + 1, which keeps vertex i at parameter i; a closed square
    // ends at parameter 4.
    geometry.add(bulge_segment(toWorld(a.point), toWorld(b.point), a.bulge, m_normal), i, i + 1);
  }
  return true;
}

// The base class name is needed in these forwards: an unqualified call would pick this override
// again and never return.
Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const { return AcDbCurve::getStartParam(param); }
Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const { return AcDbCurve::getEndParam(param); }
Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return AcDbCurve::getPointAtParam(param, point);
}
Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
  return AcDbCurve::getDistAtParam(param, dist);
}
Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
  return AcDbCurve::getParamAtDist(dist, param);
}
Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return AcDbCurve::getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  const int n = static_cast<int>(m_vertices.size());
  if (n < 2) {
    area = 0.0;
    return Acad::eOk;
  }
  // Green's theorem in the OCS: the vertices' polygon plus each arc's
  // segment (signed by its bulge); an open polyline's closing chord is
  // straight.
  double twice = 0.0;
  // Wraps to vertex 0 even when open, which adds the straight closing chord; the arc loop below
  // stops at numSegments and gives that chord no arc.
  for (int i = 0; i < n; ++i) {
    const AcGePoint2d& a = m_vertices[static_cast<std::size_t>(i)].point;
    const AcGePoint2d& b = m_vertices[static_cast<std::size_t>((i + 1) % n)].point;
    twice += a.x * b.y - b.x * a.y;
  }
  double segments = 0.0;
  for (int i = 0; i < numSegments(); ++i) {
    const Vertex& v = m_vertices[static_cast<std::size_t>(i)];
    // A straight segment adds nothing, and a zero angle would make the radius below 0 / 0 or
    // infinite.
    if (v.bulge == 0.0) continue;
    const double chord = v.point.distanceTo(m_vertices[static_cast<std::size_t>((i + 1) % n)].point);
    // The bulge is tan(theta / 4). A bulge of 1 on a chord of 1 gives theta = pi, radius 0.5 and a
    // segment of 0.125 * pi, about 0.393.
    const double theta = 4.0 * std::atan(std::fabs(v.bulge));
    const double radius = chord / (2.0 * std::sin(theta / 2.0));
    const double segment = radius * radius / 2.0 * (theta - std::sin(theta));
    // The sign follows the turn of the arc: that bulge on a counter-clockwise unit square gives 1
    // + 0.393 = 1.393, on a clockwise one |-1 + 0.393| = 0.607.
    segments += v.bulge > 0.0 ? segment : -segment;
  }
  area = std::fabs(twice / 2.0 + segments);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(ocs_to_world(AcGePoint3d(0.0, 0.0, m_elevation), m_normal), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Unequal scaling would turn circular arcs into elliptical ones, which a bulge cannot express.
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  const AcGeVector3d newNormal = n.normal();
  const double scale = uniform_scale(xform);
  // Works on a copy, because toWorld in the loop still needs the old normal and elevation; the
  // members are replaced together at the end.
  std::vector<Vertex> moved = m_vertices;
  double elevation = m_elevation;
  for (Vertex& v : moved) {
    const AcGePoint3d world = toWorld(v.point);
    const AcGePoint3d ocs = world_to_ocs(xform * world, newNormal);
    v.point.set(ocs.x, ocs.y);
    // The points share one plane, so each vertex yields the same new elevation, up to rounding.
    elevation = ocs.z;
    // The negative marker must not be scaled. At scale 2 an own width of 0.5 becomes 1, while -1
    // stays and follows m_constantWidth, scaled below.
    if (v.startWidth >= 0.0) v.startWidth *= scale;
    if (v.endWidth >= 0.0) v.endWidth *= scale;
    // A mirror reverses the turn of the arcs. Scaling leaves the bulge alone, as it depends only
    // on the angle.
    if (xform.det() < 0.0) v.bulge = -v.bulge;
  }
  // Without vertices the loop sets no elevation, so the plane's own origin is moved instead.
  if (m_vertices.empty()) elevation = world_to_ocs(xform * toWorld(AcGePoint2d()), newNormal).z;
  m_vertices = std::move(moved);
  m_elevation = elevation;
  m_normal = newNormal;
  m_constantWidth *= scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbPolyline");
  filer->writeInt32(90, static_cast<Adesk::Int32>(m_vertices.size()));
  // Bit 1 is closed and bit 128 is plinegen; both together write 129.
  filer->writeInt16(70, static_cast<Adesk::Int16>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
  double width = 0.0;
  // Left out when the widths vary; the per-vertex groups below are written in either case.
  if (getConstantWidth(width) == Acad::eOk) filer->writeDouble(43, width);
  filer->writeDouble(38, m_elevation);
  filer->writeDouble(39, m_thickness);
  for (const Vertex& v : m_vertices) {
    // Group 10 must come first for each vertex, because dxfInFields attaches 40, 41 and 42 to the
    // latest point read.
    filer->writePoint2d(10, v.point);
    // The resolved width is written, so the marker does not reach the file, and a vertex read back
    // has a width of its own.
    filer->writeDouble(40, v.startWidth < 0.0 ? m_constantWidth : v.startWidth);
    filer->writeDouble(41, v.endWidth < 0.0 ? m_constantWidth : v.endWidth);
    filer->writeDouble(42, v.bulge);
  }
  filer->writeVector3d(210, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbPolyline")) return Acad::eBadDxfSequence;
  // Reading replaces the vertices. Their number comes from the group 10 points; the count in group
  // 90 is passed over by the default case.
  m_vertices.clear();
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 70:
        m_closed = (rb.resval.rint & 1) != 0;
        m_plinegen = (rb.resval.rint & 128) != 0;
        break;
      case 43:
        if (rb.resval.rreal < 0.0) return Acad::eInvalidInput;
        m_constantWidth = rb.resval.rreal;
        break;
      case 38: m_elevation = rb.resval.rreal; break;
      case 39: m_thickness = rb.resval.rreal; break;
      // The new vertex starts with bulge 0 and widths of -1, so a file without 40 and 41 falls
      // back on the constant width, wherever group 43 stands.
      case 10: m_vertices.push_back(Vertex{AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1])}); break;
      case 40:
      case 41:
      case 42:
        // Per-vertex values follow their vertex.
        if (m_vertices.empty()) return Acad::eBadDxfSequence;
        if (rb.restype == 40) m_vertices.back().startWidth = rb.resval.rreal;
        if (rb.restype == 41) m_vertices.back().endWidth = rb.resval.rreal;
        if (rb.restype == 42) m_vertices.back().bulge = rb.resval.rreal;
        break;
      case 210:
        if (!take_normal(rb, m_normal)) return Acad::eInvalidInput;
        break;
      default:
        break;
    }
  }
  return Acad::eOk;
}
