// AcDb3dPolyline and its vertices.
#include "cad/db/entities/polyline_3d.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/owned_entities.h"
#include "cad/ge/line_seg3d.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, "POLYLINE", "")

using namespace standin::internal;

AcDb3dPolyline::AcDb3dPolyline() = default;
AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : m_type(type), m_closed(closed) {
  for (const AcGePoint3d& p : vertices) m_pending.emplace_back(new AcDb3dPolylineVertex(p));
}
AcDb3dPolyline::~AcDb3dPolyline() = default;

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_type = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
  AcDbObjectId ignored;
  return appendVertex(ignored, vertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& outVertexId, AcDb3dPolylineVertex* vertex) {
  return append_owned(*this, m_vertexIds, m_pending, outVertexId, vertex);
}

void AcDb3dPolyline::standinAddedToDatabase() { adopt_pending(*this, m_vertexIds, m_pending); }

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
  if (database() == nullptr) return nullptr;
  return new AcDbObjectIterator(m_vertexIds);
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId vertexId,
                                             AcDb::OpenMode mode, bool openErased) const {
  return standin::internal::open_owned(m_vertexIds, vertex, vertexId, mode, openErased);
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (xform.det() == 0.0 || !std::isfinite(xform.det())) return Acad::eInvalidInput;
  OwnedForWrite<AcDb3dPolylineVertex> vertices;
  if (Acad::ErrorStatus es = vertices.open(m_vertexIds, m_pending); es != Acad::eOk) return es;
  for (AcDb3dPolylineVertex* v : vertices.all()) v->setPosition(xform * v->position());
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_closed = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_closed = false;
  return Acad::eOk;
}

std::vector<AcGePoint3d> AcDb3dPolyline::measuredPoints() const {
  std::vector<const AcDb3dPolylineVertex*> vertices;
  for (AcDbObjectId id : m_vertexIds)
    if (const AcDb3dPolylineVertex* v = peek<AcDb3dPolylineVertex>(id)) vertices.push_back(v);
  for (const auto& p : m_pending) vertices.push_back(p.get());
  bool hasFit = false;
  for (const auto* v : vertices) hasFit = hasFit || v->vertexType() == AcDb::k3dFitVertex;
  std::vector<AcGePoint3d> points;
  for (const auto* v : vertices) {
    if (hasFit && v->vertexType() != AcDb::k3dFitVertex) continue;
    points.push_back(v->position());
  }
  return points;
}

bool AcDb3dPolyline::buildGeometry(CurveGeometry& geometry) const {
  const std::vector<AcGePoint3d> points = measuredPoints();
  const int n = static_cast<int>(points.size());
  if (n == 0) return false;
  if (n == 1) {
    geometry.add(new AcGeLineSeg3d(points[0], points[0]), 0.0, 0.0);
    return true;
  }
  const int segments = m_closed ? n : n - 1;
  for (int i = 0; i < segments; ++i)
    geometry.add(new AcGeLineSeg3d(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>((i + 1) % n)]),
                 i, i + 1);
  return true;
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const { return AcDbCurve::getStartParam(param); }
Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const { return AcDbCurve::getEndParam(param); }
Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return AcDbCurve::getPointAtParam(param, point);
}
Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
  return AcDbCurve::getDistAtParam(param, dist);
}
Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const {
  return AcDbCurve::getParamAtDist(dist, param);
}
Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return AcDbCurve::getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDb3dPolyline");
  filer->writeInt16(66, 1);
  filer->writePoint3d(10, AcGePoint3d::kOrigin);
  Adesk::Int16 flags = 8 | (m_closed ? 1 : 0);
  if (m_type != AcDb::k3dSimplePoly) flags |= 4;
  filer->writeInt16(70, flags);
  if (m_type != AcDb::k3dSimplePoly) filer->writeInt16(75, m_type == AcDb::k3dQuadSplinePoly ? 5 : 6);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDb3dPolyline")) return Acad::eBadDxfSequence;
  int flags = 8, curveType = 0;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 70) flags = rb.resval.rint;
    if (rb.restype == 75) curveType = rb.resval.rint;
  }
  m_closed = (flags & 1) != 0;
  m_type = (flags & 4) ? (curveType == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly) : AcDb::k3dSimplePoly;
  return Acad::eOk;
}
