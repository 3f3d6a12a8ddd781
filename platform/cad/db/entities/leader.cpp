// AcDbLeader.
#include "cad/db/entities/leader.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/ge/line_seg3d.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbLeader, AcDbCurve, "LEADER", "")

AcDbLeader::AcDbLeader() = default;
AcDbLeader::~AcDbLeader() = default;

AcGePoint3d AcDbLeader::vertexAt(int i) const {
  return i >= 0 && i < numVertices() ? m_vertices[static_cast<std::size_t>(i)] : AcGePoint3d();
}

Acad::ErrorStatus AcDbLeader::appendVertex(const AcGePoint3d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_vertices.push_back(point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::setDimensionStyle(AcDbObjectId style) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_style = style;
  return Acad::eOk;
}

bool AcDbLeader::buildGeometry(standin::internal::CurveGeometry& geometry) const {
  if (m_vertices.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < m_vertices.size(); ++i)
    geometry.add(new AcGeLineSeg3d(m_vertices[i], m_vertices[i + 1]), static_cast<double>(i),
                 static_cast<double>(i + 1));
  return true;
}

Acad::ErrorStatus AcDbLeader::getStartParam(double& param) const {
  if (m_vertices.size() < 2) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getEndParam(double& param) const {
  if (m_vertices.size() < 2) return Acad::eDegenerateGeometry;
  param = static_cast<double>(m_vertices.size() - 1);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(vertexAt(0), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (AcGePoint3d& p : m_vertices) p.transformBy(xform);
  AcGeVector3d n = m_normal, h = m_horizontal;
  n.transformBy(xform);
  h.transformBy(xform);
  if (!n.isZeroLength()) m_normal = n.normal();
  if (!h.isZeroLength()) m_horizontal = h.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbLeader");
  if (!m_style.isNull()) filer->writeString(3, standin::internal::record_name_of(m_style));
  filer->writeInt16(71, m_arrowHead ? 1 : 0);
  filer->writeInt16(72, m_splined ? 1 : 0);
  filer->writeInt16(73, m_creation);
  filer->writeInt16(74, m_hookDirection);
  filer->writeInt16(75, m_hookLine ? 1 : 0);
  filer->writeDouble(40, m_annotationHeight);
  filer->writeDouble(41, m_annotationWidth);
  filer->writeInt16(76, static_cast<Adesk::Int16>(m_vertices.size()));
  for (const AcGePoint3d& p : m_vertices) filer->writePoint3d(10, p);
  filer->writeObjectId(340, m_annotation);
  filer->writeVector3d(210, m_normal);
  return filer->writeVector3d(211, m_horizontal);
}

Acad::ErrorStatus AcDbLeader::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbLeader")) return Acad::eBadDxfSequence;
  int declared = -1;
  std::vector<AcGePoint3d> vertices;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 3:
        // A style the drawing lacks leaves the leader with the drawing's.
        (void)standin::internal::record_id_by_name<AcDbDimStyleTable>(filer->database(), rb.resval.rstring, m_style);
        break;
      case 10: vertices.emplace_back(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); break;
      case 40: m_annotationHeight = rb.resval.rreal; break;
      case 41: m_annotationWidth = rb.resval.rreal; break;
      case 71: m_arrowHead = rb.resval.rint != 0; break;
      case 72: m_splined = rb.resval.rint != 0; break;
      case 73: m_creation = rb.resval.rint; break;
      case 74: m_hookDirection = rb.resval.rint; break;
      case 75: m_hookLine = rb.resval.rint != 0; break;
      case 76: declared = rb.resval.rint; break;
      case 340: {
        AcDbObjectId id;
        if (standin::readObjectId(rb, id) == Acad::eOk) m_annotation = id;
        break;
      }
      case 210:
      case 211: {
        const AcGeVector3d v(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        if (v.isZeroLength()) return Acad::eInvalidInput;
        (rb.restype == 210 ? m_normal : m_horizontal) = v.normal();
        break;
      }
      default: break;
    }
  }
  if (declared >= 0 && declared != static_cast<int>(vertices.size())) return Acad::eInvalidInput;
  m_vertices = std::move(vertices);
  return Acad::eOk;
}
