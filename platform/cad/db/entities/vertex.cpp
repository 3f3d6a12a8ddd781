// The old-style polyline vertices.
#include "cad/db/entities/vertex.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"

// Stores the vertices of old-style polylines and translates them to and from DXF VERTEX records.
// Both concrete classes read the common entity data first, then their own subclass level, and keep
// points exactly as given, with no coordinate conversion. The vertex type travels as bits of group
// 70, so the writing and reading code of a class must agree on them. The 2D vertex also carries
// widths, a bulge and an optional tangent.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, "VERTEX", "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, "VERTEX", "")

AcDbVertex::~AcDbVertex() = default;

AcDb2dVertex::AcDb2dVertex() = default;
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent)
    : m_position(position), m_startWidth(startWidth), m_endWidth(endWidth), m_bulge(bulge), m_tangent(tangent) {}
AcDb2dVertex::~AcDb2dVertex() = default;

// Takes the class as a parameter because both vertex classes below use it.
#define STANDIN_SETTER(CLASS, NAME, FIELD, TYPE) \
  Acad::ErrorStatus CLASS::NAME(TYPE value) {     \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                \
    return Acad::eOk;                             \
  }

STANDIN_SETTER(AcDb2dVertex, setVertexType, m_type, AcDb::Vertex2dType)
STANDIN_SETTER(AcDb2dVertex, setPosition, m_position, const AcGePoint3d&)
STANDIN_SETTER(AcDb2dVertex, setBulge, m_bulge, double)

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Zero is a valid width; it is also the default that dxfOutFields leaves out.
  if (width < 0.0) return Acad::eInvalidInput;
  m_startWidth = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (width < 0.0) return Acad::eInvalidInput;
  m_endWidth = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setTangent(double tangent) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_tangent = tangent;
  // Records that a tangent was given, so that an angle of 0 is still written rather than taken for
  // none.
  m_tangentUsed = true;
  return Acad::eOk;
}

namespace {
// Builds group 70. The type adds at most one bit to the tangent's 2: a spline-fit vertex with a
// tangent gives 2 | 8 = 10, and a plain vertex without one gives 0.
Adesk::Int16 flags_of(AcDb::Vertex2dType type, bool tangent) {
  Adesk::Int16 flags = tangent ? 2 : 0;
  if (type == AcDb::k2dCurveFitVertex) flags |= 1;
  if (type == AcDb::k2dSplineFitVertex) flags |= 8;
  if (type == AcDb::k2dSplineCtlVertex) flags |= 16;
  return flags;
}
}  // namespace

Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbVertex");
  filer->writeSubclassMarker("AcDb2dVertex");
  filer->writePoint3d(10, m_position);
  if (m_startWidth != 0.0) filer->writeDouble(40, m_startWidth);
  if (m_endWidth != 0.0) filer->writeDouble(41, m_endWidth);
  if (m_bulge != 0.0) filer->writeDouble(42, m_bulge);
  filer->writeInt16(70, flags_of(m_type, m_tangentUsed));
  if (m_tangentUsed) filer->writeAngle(50, m_tangent);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // The result is not tested because no group is read from this level; only the AcDb2dVertex
  // marker below is required.
  filer->atSubclassData("AcDbVertex");
  if (!filer->atSubclassData("AcDb2dVertex")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 10: m_position = standin::internal::point_of(rb); break;
      case 40: m_startWidth = rb.resval.rreal; break;
      case 41: m_endWidth = rb.resval.rreal; break;
      case 42: m_bulge = rb.resval.rreal; break;
      // The presence of group 50 marks the tangent as used; bit 2 of group 70 is not consulted.
      // Degrees become radians, so 180 is stored as about 3.1416.
      case 50: m_tangent = rb.resval.rreal * 0.017453292519943295769; m_tangentUsed = true; break;
      case 70: {
        const int f = rb.resval.rint;
        // The first matching bit wins, in the order 16, 8, 1. A value of 10 fails the test for 16,
        // passes that for 8 and gives a spline-fit vertex.
        m_type = (f & 16) ? AcDb::k2dSplineCtlVertex
                 : (f & 8) ? AcDb::k2dSplineFitVertex
                 : (f & 1) ? AcDb::k2dCurveFitVertex
                           : AcDb::k2dVertex;
        break;
      }
      default: break;
    }
  }
  // Widths are checked once all groups are in, so a negative one is reported after the other
  // fields have been assigned.
  return (m_startWidth < 0.0 || m_endWidth < 0.0) ? Acad::eInvalidInput : Acad::eOk;
}

AcDb3dPolylineVertex::AcDb3dPolylineVertex() = default;
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : m_position(position) {}
AcDb3dPolylineVertex::~AcDb3dPolylineVertex() = default;

STANDIN_SETTER(AcDb3dPolylineVertex, setVertexType, m_type, AcDb::Vertex3dType)
STANDIN_SETTER(AcDb3dPolylineVertex, setPosition, m_position, const AcGePoint3d&)

Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbVertex");
  filer->writeSubclassMarker("AcDb3dPolylineVertex");
  filer->writePoint3d(10, m_position);
  // Bit 32 is the DXF mark of a 3D polyline vertex and is present for every type: a control vertex
  // writes 48, a fit vertex 40 and a simple one 32.
  Adesk::Int16 flags = 32;
  if (m_type == AcDb::k3dControlVertex) flags |= 16;
  if (m_type == AcDb::k3dFitVertex) flags |= 8;
  return filer->writeInt16(70, flags);
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // As in the 2D class, only the more specific marker decides whether the record is accepted.
  filer->atSubclassData("AcDbVertex");
  if (!filer->atSubclassData("AcDb3dPolylineVertex")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 10) m_position = standin::internal::point_of(rb);
    // Bit 32 is ignored here: 48 gives a control vertex through bit 16, while 32 alone falls
    // through to a simple one.
    if (rb.restype == 70)
      m_type = (rb.resval.rint & 16) ? AcDb::k3dControlVertex
               : (rb.resval.rint & 8) ? AcDb::k3dFitVertex
                                      : AcDb::k3dSimpleVertex;
  }
  return Acad::eOk;
}
