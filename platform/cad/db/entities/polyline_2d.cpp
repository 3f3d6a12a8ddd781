// AcDb2dPolyline and its vertices.
#include "cad/db/entities/polyline_2d.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/internal/curve_geometry.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/ocs.h"
#include "cad/db/internal/owned_entities.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, "POLYLINE", "")

using namespace standin::internal;

struct AcDb2dPolyline::Shape {
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
};

AcDb2dPolyline::AcDb2dPolyline() = default;

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defStartWidth, double defEndWidth, const AcGeDoubleArray* bulges)
    : m_type(type),
      m_closed(closed),
      m_defaultStartWidth(defStartWidth),
      m_defaultEndWidth(defEndWidth),
      m_elevation(elevation) {
  for (int i = 0; i < vertices.length(); ++i) {
    const double bulge = bulges != nullptr && i < bulges->length() ? (*bulges)[i] : 0.0;
    const AcGePoint3d p(vertices[i].x, vertices[i].y, elevation);
    m_pending.emplace_back(new AcDb2dVertex(p, bulge, defStartWidth, defEndWidth));
  }
}

AcDb2dPolyline::~AcDb2dPolyline() = default;

Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_type = type;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
  AcDbObjectId ignored;
  return appendVertex(ignored, vertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& outVertexId, AcDb2dVertex* vertex) {
  return append_owned(*this, m_vertexIds, m_pending, outVertexId, vertex);
}

void AcDb2dPolyline::standinAddedToDatabase() { adopt_pending(*this, m_vertexIds, m_pending); }

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
  if (database() == nullptr) return nullptr;
  return new AcDbObjectIterator(m_vertexIds);
}

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId vertexId, AcDb::OpenMode mode,
                                             bool openErased) const {
  return standin::internal::open_owned(m_vertexIds, vertex, vertexId, mode, openErased);
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_closed = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_closed = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (width < 0.0) return Acad::eInvalidInput;
  m_defaultStartWidth = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (width < 0.0) return Acad::eInvalidInput;
  m_defaultEndWidth = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_elevation = elevation;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_plinegen = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_plinegen = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  const AcGeVector3d newNormal = n.normal();
  OwnedForWrite<AcDb2dVertex> vertices;
  if (Acad::ErrorStatus es = vertices.open(m_vertexIds, m_pending); es != Acad::eOk) return es;
  // Old OCS to world, the transformation, world to the new OCS.
  const AcGeMatrix3d toNew = AcGeMatrix3d::worldToPlane(newNormal) * xform * AcGeMatrix3d::planeToWorld(m_normal);
  const double scale = uniform_scale(xform);
  const bool mirrored = xform.det() < 0.0;
  const double elevation = (toNew * AcGePoint3d(0.0, 0.0, m_elevation)).z;
  for (AcDb2dVertex* v : vertices.all()) {
    const AcGePoint3d p = toNew * AcGePoint3d(v->position().x, v->position().y, m_elevation);
    v->setPosition(AcGePoint3d(p.x, p.y, elevation));
    v->setStartWidth(v->startWidth() * scale);
    v->setEndWidth(v->endWidth() * scale);
    if (mirrored) v->setBulge(-v->bulge());
    if (v->isTangentUsed()) {
      AcGeVector3d t(std::cos(v->tangent()), std::sin(v->tangent()), 0.0);
      t.transformBy(toNew);
      v->setTangent(std::atan2(t.y, t.x));
    }
  }
  m_normal = newNormal;
  m_elevation = elevation;
  m_defaultStartWidth *= scale;
  m_defaultEndWidth *= scale;
  m_thickness *= scale;
  return Acad::eOk;
}

bool AcDb2dPolyline::displayedShape(Shape& shape) const {
  std::vector<const AcDb2dVertex*> vertices;
  for (AcDbObjectId id : m_vertexIds)
    if (const AcDb2dVertex* v = peek<AcDb2dVertex>(id)) vertices.push_back(v);
  for (const auto& p : m_pending) vertices.push_back(p.get());
  const bool spline = m_type == AcDb::k2dQuadSplinePoly || m_type == AcDb::k2dCubicSplinePoly;
  bool hasFit = false;
  for (const AcDb2dVertex* v : vertices) hasFit = hasFit || v->vertexType() == AcDb::k2dSplineFitVertex;
  for (const AcDb2dVertex* v : vertices) {
    const AcDb::Vertex2dType t = v->vertexType();
    // A spline-fit polyline shows its fit vertices; every polyline hides
    // the spline frame when it has fit vertices to show.
    if (spline && hasFit && t != AcDb::k2dSplineFitVertex) continue;
    if (!spline && t == AcDb::k2dSplineCtlVertex) continue;
    shape.points.emplace_back(v->position().x, v->position().y);
    shape.bulges.push_back(spline ? 0.0 : v->bulge());
  }
  return !shape.points.empty();
}

bool AcDb2dPolyline::buildGeometry(CurveGeometry& geometry) const {
  Shape shape;
  if (!displayedShape(shape)) return false;
  const int n = static_cast<int>(shape.points.size());
  auto world = [&](const AcGePoint2d& p) { return ocs_to_world(AcGePoint3d(p.x, p.y, m_elevation), m_normal); };
  if (n == 1) {
    geometry.add(bulge_segment(world(shape.points[0]), world(shape.points[0]), 0.0, m_normal), 0.0, 0.0);
    return true;
  }
  const int segments = m_closed ? n : n - 1;
  for (int i = 0; i < segments; ++i)
    geometry.add(bulge_segment(world(shape.points[static_cast<std::size_t>(i)]),
                               world(shape.points[static_cast<std::size_t>((i + 1) % n)]),
                               shape.bulges[static_cast<std::size_t>(i)], m_normal),
                 i, i + 1);
  return true;
}

Acad::ErrorStatus AcDb2dPolyline::getStartParam(double& param) const { return AcDbCurve::getStartParam(param); }
Acad::ErrorStatus AcDb2dPolyline::getEndParam(double& param) const { return AcDbCurve::getEndParam(param); }
Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  return AcDbCurve::getPointAtParam(param, point);
}
Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double param, double& dist) const {
  return AcDbCurve::getDistAtParam(param, dist);
}
Acad::ErrorStatus AcDb2dPolyline::getParamAtDist(double dist, double& param) const {
  return AcDbCurve::getParamAtDist(dist, param);
}
Acad::ErrorStatus AcDb2dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return AcDbCurve::getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDb2dPolyline::getArea(double& area) const {
  // The same rule as the lightweight polyline, over the displayed vertices.
  Shape shape;
  if (!displayedShape(shape)) return Acad::eDegenerateGeometry;
  AcDbPolyline outline;
  for (std::size_t i = 0; i < shape.points.size(); ++i)
    outline.addVertexAt(static_cast<unsigned int>(i), shape.points[i], shape.bulges[i]);
  outline.setClosed(m_closed);
  return outline.getArea(area);
}

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(ocs_to_world(AcGePoint3d(0.0, 0.0, m_elevation), m_normal), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDb2dPolyline");
  filer->writeInt16(66, 1);
  filer->writePoint3d(10, AcGePoint3d(0.0, 0.0, m_elevation));
  if (m_thickness != 0.0) filer->writeDouble(39, m_thickness);
  Adesk::Int16 flags = (m_closed ? 1 : 0) | (m_plinegen ? 128 : 0);
  if (m_type == AcDb::k2dFitCurvePoly) flags |= 2;
  if (m_type == AcDb::k2dQuadSplinePoly || m_type == AcDb::k2dCubicSplinePoly) flags |= 4;
  filer->writeInt16(70, flags);
  if (m_defaultStartWidth != 0.0) filer->writeDouble(40, m_defaultStartWidth);
  if (m_defaultEndWidth != 0.0) filer->writeDouble(41, m_defaultEndWidth);
  const int curveType = m_type == AcDb::k2dQuadSplinePoly ? 5 : m_type == AcDb::k2dCubicSplinePoly ? 6 : 0;
  if (curveType != 0) filer->writeInt16(75, static_cast<Adesk::Int16>(curveType));
  filer->writeVector3d(210, m_normal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDb2dPolyline")) return Acad::eBadDxfSequence;
  int flags = 0, curveType = 0;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 10: m_elevation = rb.resval.rpoint[2]; break;
      case 39: m_thickness = rb.resval.rreal; break;
      case 70: flags = rb.resval.rint; break;
      case 40: m_defaultStartWidth = rb.resval.rreal; break;
      case 41: m_defaultEndWidth = rb.resval.rreal; break;
      case 75: curveType = rb.resval.rint; break;
      case 210:
        if (!take_normal(rb, m_normal)) return Acad::eInvalidInput;
        break;
      default: break;
    }
  }
  if ((flags & (8 | 16 | 64)) != 0) return Acad::eWrongObjectType;
  m_closed = (flags & 1) != 0;
  m_plinegen = (flags & 128) != 0;
  m_type = (flags & 4) ? (curveType == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly)
           : (flags & 2) ? AcDb::k2dFitCurvePoly
                         : AcDb::k2dSimplePoly;
  return Acad::eOk;
}
