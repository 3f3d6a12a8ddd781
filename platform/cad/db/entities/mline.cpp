// AcDbMline.
#include "cad/db/entities/mline.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMline, AcDbEntity, "MLINE", "")

AcDbMline::AcDbMline() = default;
AcDbMline::~AcDbMline() = default;

AcGePoint3d AcDbMline::vertexAt(int index) const {
  return index >= 0 && index < numVertices() ? m_vertices[static_cast<std::size_t>(index)].point : AcGePoint3d();
}
AcGeVector3d AcDbMline::axisAt(int index) const {
  return index >= 0 && index < numVertices() ? m_vertices[static_cast<std::size_t>(index)].axis : AcGeVector3d();
}
AcGeVector3d AcDbMline::miterAt(int index) const {
  return index >= 0 && index < numVertices() ? m_vertices[static_cast<std::size_t>(index)].miter : AcGeVector3d();
}

Acad::ErrorStatus AcDbMline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_vertices.empty() ? m_start : m_vertices.front().point, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // Offsets are lengths along the miters: a scale scales them too.
  AcGeVector3d scaled = m_normal.perpVector().normal();
  scaled.transformBy(xform);
  const double factor = scaled.length();
  m_start.transformBy(xform);
  for (Vertex& v : m_vertices) {
    v.point.transformBy(xform);
    v.axis.transformBy(xform);
    v.miter.transformBy(xform);
    if (!v.axis.isZeroLength()) v.axis = v.axis.normal();
    if (!v.miter.isZeroLength()) v.miter = v.miter.normal();
    for (double& offset : v.offsets) offset *= factor;
  }
  m_normal = n.normal();
  return Acad::eOk;
}

void AcDbMline::standinOutline(standin::EntityOutline& outline) const {
  if (m_vertices.empty()) return;
  bool complete = m_elements > 0;
  for (const Vertex& v : m_vertices) complete = complete && static_cast<int>(v.offsets.size()) == m_elements;
  if (!complete) {
    std::vector<AcGePoint3d> points;
    for (const Vertex& v : m_vertices) points.push_back(v.point);
    if (points.size() == 1) points.push_back(points.front());
    outline.addPath(std::move(points), closedMline());
    return;
  }
  for (int e = 0; e < m_elements; ++e) {
    std::vector<AcGePoint3d> points;
    for (const Vertex& v : m_vertices) points.push_back(v.point + v.miter * v.offsets[static_cast<std::size_t>(e)]);
    if (points.size() == 1) points.push_back(points.front());
    outline.addPath(std::move(points), closedMline());
  }
  // The caps join the elements at both ends of an open multiline.
  if (!closedMline() && m_elements > 1) {
    const Vertex& first = m_vertices.front();
    const Vertex& last = m_vertices.back();
    if (!supressStartCaps())
      outline.addSegment(first.point + first.miter * first.offsets.front(), first.point + first.miter * first.offsets.back());
    if (!supressEndCaps())
      outline.addSegment(last.point + last.miter * last.offsets.front(), last.point + last.miter * last.offsets.back());
  }
}

Acad::ErrorStatus AcDbMline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbMline");
  filer->writeObjectId(340, m_style);
  filer->writeDouble(40, m_scale);
  filer->writeInt16(70, m_justification);
  filer->writeInt16(71, m_flags);
  filer->writeInt16(72, static_cast<Adesk::Int16>(m_vertices.size()));
  filer->writeInt16(73, m_elements);
  filer->writePoint3d(10, m_start);
  filer->writeVector3d(210, m_normal);
  for (const Vertex& v : m_vertices) {
    filer->writePoint3d(11, v.point);
    filer->writeVector3d(12, v.axis);
    filer->writeVector3d(13, v.miter);
    for (double offset : v.offsets) {
      filer->writeInt16(74, 1);
      filer->writeDouble(41, offset);
      filer->writeInt16(75, 0);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbMline")) return Acad::eBadDxfSequence;
  int declared = -1;
  std::vector<Vertex> vertices;
  // Within a vertex: the parameters still to come of the current element
  // (41 after 74), which are its offsets only when first.
  bool firstParameter = false;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    const AcGePoint3d p(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    switch (rb.restype) {
      case 340: {
        AcDbObjectId id;
        if (standin::readObjectId(rb, id) == Acad::eOk) m_style = id;
        break;
      }
      case 40: m_scale = rb.resval.rreal; break;
      case 70: m_justification = rb.resval.rint; break;
      case 71: m_flags = rb.resval.rint; break;
      case 72: declared = rb.resval.rint; break;
      case 73: m_elements = rb.resval.rint; break;
      case 10: m_start = p; break;
      case 210: {
        const AcGeVector3d n = p.asVector();
        if (n.isZeroLength()) return Acad::eInvalidInput;
        m_normal = n.normal();
        break;
      }
      case 11: vertices.push_back(Vertex{p, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, {}}); break;
      case 12:
      case 13:
        if (!vertices.empty()) (rb.restype == 12 ? vertices.back().axis : vertices.back().miter) = p.asVector();
        break;
      case 74:
        firstParameter = true;
        if (!vertices.empty() && rb.resval.rint == 0) vertices.back().offsets.push_back(0.0);
        break;
      case 41:
        if (firstParameter && !vertices.empty()) vertices.back().offsets.push_back(rb.resval.rreal);
        firstParameter = false;
        break;
      default: break;
    }
  }
  if (declared >= 0 && declared != static_cast<int>(vertices.size())) return Acad::eInvalidInput;
  m_vertices = std::move(vertices);
  return Acad::eOk;
}
