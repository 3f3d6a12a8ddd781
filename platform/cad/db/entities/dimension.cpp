// AcDbDimension and its subclasses.
#include "cad/db/entities/dimension.h"

#include <cmath>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDimension, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbAlignedDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRotatedDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRadialDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbDiametricDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDb2LineAngularDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3PointAngularDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbOrdinateDimension, AcDbDimension, "DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbArcDimension, AcDbDimension, "ARC_DIMENSION", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRadialDimensionLarge, AcDbDimension, "LARGE_RADIAL_DIMENSION", "")

using namespace standin::internal;

#define DIM_SETTER(CLASS, NAME, FIELD, TYPE)            \
  Acad::ErrorStatus CLASS::NAME(TYPE value) {           \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                      \
    return Acad::eOk;                                   \
  }

AcDbDimension::~AcDbDimension() = default;
DIM_SETTER(AcDbDimension, setDimensionStyle, m_style, AcDbObjectId)
DIM_SETTER(AcDbDimension, setTextRotation, m_textRotation, double)
DIM_SETTER(AcDbDimension, setHorizontalRotation, m_horizontalRotation, double)
DIM_SETTER(AcDbDimension, setElevation, m_elevation, double)
DIM_SETTER(AcDbDimension, setDimBlockId, m_block, AcDbObjectId)

ACHAR* AcDbDimension::dimensionText() const { return acutNewString(m_text.c_str()); }
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_text = text != nullptr ? text : "";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& point) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_textPosition = point;
  m_userTextPosition = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::useDefaultTextPosition() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_userTextPosition = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::useSetTextPosition() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_userTextPosition = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_uniform(xform)) return Acad::eInvalidInput;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  const AcGeVector3d newNormal = n.normal();
  transformPoints(xform, m_normal, newNormal);
  m_textPosition.transformBy(xform);
  m_measurement *= uniform_scale(xform);
  m_normal = newNormal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::measurement(double& value) const {
  value = m_measurement;
  return Acad::eOk;
}

void AcDbDimension::standinAddedToDatabase() {
  if (m_style.isNull() && database() != nullptr) m_style = database()->dimstyle();
}

Acad::ErrorStatus AcDbDimension::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(dxfDefinitionPoint(), m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbDimension::standinOutline(standin::EntityOutline& outline) const {
  // What a dimension shows is its block, drawn in the dimension's OCS;
  // without one (a dimension made by a program and not yet drawn) its
  // defining points stand in.
  // A block that holds its own dimension (a broken file) stops at depth 64.
  static thread_local int s_depth = 0;
  const AcDbBlockTableRecord* block = s_depth < 64 ? peek<AcDbBlockTableRecord>(m_block) : nullptr;
  if (block != nullptr) {
    ++s_depth;
    const std::size_t before = outline.paths.size();
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
    for (AcDbObjectId id : block->standinEntityIds()) {
      const AcDbEntity* entity = peek<AcDbEntity>(id);
      if (entity == nullptr) continue;
      standin::EntityOutline inner;
      entity->standinOutline(inner);
      for (auto& path : inner.paths) {
        for (AcGePoint3d& p : path.points) p.transformBy(toWorld);
        outline.paths.push_back(std::move(path));
      }
    }
    --s_depth;
    if (outline.paths.size() != before) return;
  }
  std::vector<AcGePoint3d> points;
  definingPoints(points);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) outline.addSegment(points[i], points[i + 1]);
  if (points.size() == 1) outline.addPath(points, false);
}

Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& extents) const {
  std::vector<AcGePoint3d> points;
  definingPoints(points);
  if (points.empty()) return Acad::eInvalidExtents;
  AcDbExtents box;
  for (const AcGePoint3d& p : points) box.addPoint(p);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbDimension");
  const std::string block = record_name_of(m_block);
  if (!block.empty()) filer->writeString(2, block);
  filer->writePoint3d(10, dxfDefinitionPoint());
  filer->writePoint3d(11, world_to_ocs(m_textPosition, m_normal));
  filer->writeInt16(70, static_cast<Adesk::Int16>(dimensionType() | 32 | (m_userTextPosition ? 128 : 0)));
  double value = 0.0;
  if (measurement(value) == Acad::eOk) filer->writeDouble(42, value);
  filer->writeString(1, m_text);
  if (m_textRotation != 0.0) filer->writeAngle(53, m_textRotation);
  if (m_horizontalRotation != 0.0) filer->writeAngle(51, m_horizontalRotation);
  filer->writeVector3d(210, m_normal);
  filer->writeString(3, record_name_of(m_style));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbDimension")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 2: record_id_by_name<AcDbBlockTable>(filer->database(), rb.resval.rstring, m_block); break;
      case 10: setDxfDefinitionPoint(point_of(rb)); break;
      case 11: m_textPosition = point_of(rb); break;
      case 70: m_userTextPosition = (rb.resval.rint & 128) != 0; break;
      case 42: m_measurement = rb.resval.rreal; break;
      case 1: m_text = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 53: m_textRotation = rb.resval.rreal * 0.017453292519943295769; break;
      case 51: m_horizontalRotation = rb.resval.rreal * 0.017453292519943295769; break;
      case 210:
        if (!take_normal(rb, m_normal)) return Acad::eInvalidInput;
        break;
      case 3:
        if (record_id_by_name<AcDbDimStyleTable>(filer->database(), rb.resval.rstring, m_style) != Acad::eOk)
          return Acad::eInvalidInput;
        break;
      default: break;
    }
  }
  m_textPosition = ocs_to_world(m_textPosition, m_normal);
  return Acad::eOk;
}

namespace {
// Reads the subclass's points after its marker.
template <class F>
Acad::ErrorStatus read_points(AcDbDxfFiler* filer, const char* marker, F take) {
  if (!filer->atSubclassData(marker)) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) take(rb);
  return Acad::eOk;
}
}  // namespace

// Aligned.
AcDbAlignedDimension::AcDbAlignedDimension() = default;
AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& dimLine,
                                           const ACHAR* dimText, AcDbObjectId dimStyle)
    : m_xLine1(p1), m_xLine2(p2), m_dimLine(dimLine) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDbAlignedDimension::~AcDbAlignedDimension() = default;
DIM_SETTER(AcDbAlignedDimension, setXLine1Point, m_xLine1, const AcGePoint3d&)
DIM_SETTER(AcDbAlignedDimension, setXLine2Point, m_xLine2, const AcGePoint3d&)
DIM_SETTER(AcDbAlignedDimension, setDimLinePoint, m_dimLine, const AcGePoint3d&)
DIM_SETTER(AcDbAlignedDimension, setOblique, m_oblique, double)
Acad::ErrorStatus AcDbAlignedDimension::measurement(double& value) const {
  value = m_xLine1.distanceTo(m_xLine2);
  return Acad::eOk;
}
void AcDbAlignedDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_xLine1, m_xLine2, m_dimLine};
}
Acad::ErrorStatus AcDbAlignedDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbAlignedDimension");
  filer->writePoint3d(13, m_xLine1);
  filer->writePoint3d(14, m_xLine2);
  if (m_oblique != 0.0) filer->writeAngle(52, m_oblique);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAlignedDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDbAlignedDimension", [&](const resbuf& rb) {
    if (rb.restype == 13) m_xLine1 = point_of(rb);
    if (rb.restype == 14) m_xLine2 = point_of(rb);
    if (rb.restype == 52) m_oblique = rb.resval.rreal * 0.017453292519943295769;
  });
}

// Rotated.
AcDbRotatedDimension::AcDbRotatedDimension() = default;
AcDbRotatedDimension::AcDbRotatedDimension(double rotation, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                           const AcGePoint3d& dimLine, const ACHAR* dimText, AcDbObjectId dimStyle)
    : m_xLine1(p1), m_xLine2(p2), m_dimLine(dimLine), m_rotation(rotation) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDbRotatedDimension::~AcDbRotatedDimension() = default;
DIM_SETTER(AcDbRotatedDimension, setXLine1Point, m_xLine1, const AcGePoint3d&)
DIM_SETTER(AcDbRotatedDimension, setXLine2Point, m_xLine2, const AcGePoint3d&)
DIM_SETTER(AcDbRotatedDimension, setDimLinePoint, m_dimLine, const AcGePoint3d&)
DIM_SETTER(AcDbRotatedDimension, setOblique, m_oblique, double)
DIM_SETTER(AcDbRotatedDimension, setRotation, m_rotation, double)
Acad::ErrorStatus AcDbRotatedDimension::measurement(double& value) const {
  AcGeVector3d direction(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  direction.transformBy(AcGeMatrix3d::planeToWorld(normal()));
  value = std::fabs((m_xLine2 - m_xLine1).dotProduct(direction));
  return Acad::eOk;
}
void AcDbRotatedDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_xLine1, m_xLine2, m_dimLine};
}
Acad::ErrorStatus AcDbRotatedDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbAlignedDimension");
  filer->writePoint3d(13, m_xLine1);
  filer->writePoint3d(14, m_xLine2);
  filer->writeAngle(50, m_rotation);
  if (m_oblique != 0.0) filer->writeAngle(52, m_oblique);
  filer->writeSubclassMarker("AcDbRotatedDimension");
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRotatedDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  auto take = [&](const resbuf& rb) {
    if (rb.restype == 13) m_xLine1 = point_of(rb);
    if (rb.restype == 14) m_xLine2 = point_of(rb);
    if (rb.restype == 50) m_rotation = rb.resval.rreal * 0.017453292519943295769;
    if (rb.restype == 52) m_oblique = rb.resval.rreal * 0.017453292519943295769;
  };
  if (Acad::ErrorStatus es = read_points(filer, "AcDbAlignedDimension", take); es != Acad::eOk) return es;
  read_points(filer, "AcDbRotatedDimension", take);
  return Acad::eOk;
}

// Radial.
AcDbRadialDimension::AcDbRadialDimension() = default;
AcDbRadialDimension::AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                                         const ACHAR* dimText, AcDbObjectId dimStyle)
    : m_center(center), m_chord(chordPoint), m_leaderLength(leaderLength) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDbRadialDimension::~AcDbRadialDimension() = default;
DIM_SETTER(AcDbRadialDimension, setCenter, m_center, const AcGePoint3d&)
DIM_SETTER(AcDbRadialDimension, setChordPoint, m_chord, const AcGePoint3d&)
DIM_SETTER(AcDbRadialDimension, setLeaderLength, m_leaderLength, double)
Acad::ErrorStatus AcDbRadialDimension::measurement(double& value) const {
  value = m_center.distanceTo(m_chord);
  return Acad::eOk;
}
void AcDbRadialDimension::definingPoints(std::vector<AcGePoint3d>& points) const { points = {m_center, m_chord}; }
Acad::ErrorStatus AcDbRadialDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbRadialDimension");
  filer->writePoint3d(15, m_chord);
  return filer->writeDouble(40, m_leaderLength);
}
Acad::ErrorStatus AcDbRadialDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDbRadialDimension", [&](const resbuf& rb) {
    if (rb.restype == 15) m_chord = point_of(rb);
    if (rb.restype == 40) m_leaderLength = rb.resval.rreal;
  });
}

// Diametric.
AcDbDiametricDimension::AcDbDiametricDimension() = default;
AcDbDiametricDimension::AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint,
                                               double leaderLength, const ACHAR* dimText, AcDbObjectId dimStyle)
    : m_chord(chordPoint), m_farChord(farChordPoint), m_leaderLength(leaderLength) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDbDiametricDimension::~AcDbDiametricDimension() = default;
DIM_SETTER(AcDbDiametricDimension, setChordPoint, m_chord, const AcGePoint3d&)
DIM_SETTER(AcDbDiametricDimension, setFarChordPoint, m_farChord, const AcGePoint3d&)
DIM_SETTER(AcDbDiametricDimension, setLeaderLength, m_leaderLength, double)
Acad::ErrorStatus AcDbDiametricDimension::measurement(double& value) const {
  value = m_chord.distanceTo(m_farChord);
  return Acad::eOk;
}
void AcDbDiametricDimension::definingPoints(std::vector<AcGePoint3d>& points) const { points = {m_chord, m_farChord}; }
Acad::ErrorStatus AcDbDiametricDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbDiametricDimension");
  filer->writePoint3d(15, m_chord);
  return filer->writeDouble(40, m_leaderLength);
}
Acad::ErrorStatus AcDbDiametricDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDbDiametricDimension", [&](const resbuf& rb) {
    if (rb.restype == 15) m_chord = point_of(rb);
    if (rb.restype == 40) m_leaderLength = rb.resval.rreal;
  });
}

// Two-line angular.
AcDb2LineAngularDimension::AcDb2LineAngularDimension() = default;
AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& l1s, const AcGePoint3d& l1e,
                                                     const AcGePoint3d& l2s, const AcGePoint3d& l2e,
                                                     const AcGePoint3d& arcPoint, const ACHAR* dimText,
                                                     AcDbObjectId dimStyle)
    : m_line1Start(l1s), m_line1End(l1e), m_line2Start(l2s), m_line2End(l2e), m_arcPoint(arcPoint) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDb2LineAngularDimension::~AcDb2LineAngularDimension() = default;
DIM_SETTER(AcDb2LineAngularDimension, setXLine1Start, m_line1Start, const AcGePoint3d&)
DIM_SETTER(AcDb2LineAngularDimension, setXLine1End, m_line1End, const AcGePoint3d&)
DIM_SETTER(AcDb2LineAngularDimension, setXLine2Start, m_line2Start, const AcGePoint3d&)
DIM_SETTER(AcDb2LineAngularDimension, setXLine2End, m_line2End, const AcGePoint3d&)
DIM_SETTER(AcDb2LineAngularDimension, setArcPoint, m_arcPoint, const AcGePoint3d&)
namespace {
// Whether p lies in the sector from r1 to r2 (the one of less than a half
// turn).
bool sector_holds(const AcGeVector3d& r1, const AcGeVector3d& r2, const AcGeVector3d& p) {
  return std::fabs(r1.angleTo(p) + p.angleTo(r2) - r1.angleTo(r2)) <= 1e-9;
}
}  // namespace

Acad::ErrorStatus AcDb2LineAngularDimension::measurement(double& value) const {
  const AcGeVector3d a = m_line1End - m_line1Start, b = m_line2End - m_line2Start;
  if (a.isZeroLength() || b.isZeroLength() || a.isParallelTo(b)) return Acad::eDegenerateGeometry;
  // The lines cross at the vertex; of the four sectors they make, the
  // dimension measures the one its arc point lies in.
  const AcGeVector3d w = m_line1Start - m_line2Start;
  const double aa = a.dotProduct(a), bb = b.dotProduct(b), ab = a.dotProduct(b);
  const double t = (ab * b.dotProduct(w) - bb * a.dotProduct(w)) / (aa * bb - ab * ab);
  const AcGeVector3d toArc = m_arcPoint - (m_line1Start + a * t);
  double angle = a.angleTo(b);
  if (!toArc.isZeroLength()) {
    for (double sa : {1.0, -1.0})
      for (double sb : {1.0, -1.0})
        if (sector_holds(a * sa, b * sb, toArc)) angle = (a * sa).angleTo(b * sb);
  }
  value = angle;
  return Acad::eOk;
}
void AcDb2LineAngularDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_line1Start, m_line1End, m_line2Start, m_line2End, m_arcPoint};
}
Acad::ErrorStatus AcDb2LineAngularDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDb2LineAngularDimension");
  filer->writePoint3d(13, m_line1Start);
  filer->writePoint3d(14, m_line1End);
  filer->writePoint3d(15, m_line2Start);
  return filer->writePoint3d(16, m_arcPoint);
}
Acad::ErrorStatus AcDb2LineAngularDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDb2LineAngularDimension", [&](const resbuf& rb) {
    if (rb.restype == 13) m_line1Start = point_of(rb);
    if (rb.restype == 14) m_line1End = point_of(rb);
    if (rb.restype == 15) m_line2Start = point_of(rb);
    if (rb.restype == 16) m_arcPoint = point_of(rb);
  });
}

// Three-point angular.
AcDb3PointAngularDimension::AcDb3PointAngularDimension() = default;
AcDb3PointAngularDimension::AcDb3PointAngularDimension(const AcGePoint3d& center, const AcGePoint3d& p1,
                                                       const AcGePoint3d& p2, const AcGePoint3d& arcPoint,
                                                       const ACHAR* dimText, AcDbObjectId dimStyle)
    : m_center(center), m_xLine1(p1), m_xLine2(p2), m_arcPoint(arcPoint) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDb3PointAngularDimension::~AcDb3PointAngularDimension() = default;
DIM_SETTER(AcDb3PointAngularDimension, setCenterPoint, m_center, const AcGePoint3d&)
DIM_SETTER(AcDb3PointAngularDimension, setXLine1Point, m_xLine1, const AcGePoint3d&)
DIM_SETTER(AcDb3PointAngularDimension, setXLine2Point, m_xLine2, const AcGePoint3d&)
DIM_SETTER(AcDb3PointAngularDimension, setArcPoint, m_arcPoint, const AcGePoint3d&)
Acad::ErrorStatus AcDb3PointAngularDimension::measurement(double& value) const {
  const AcGeVector3d a = m_xLine1 - m_center, b = m_xLine2 - m_center;
  if (a.isZeroLength() || b.isZeroLength()) return Acad::eDegenerateGeometry;
  // An arc point outside the legs' sector measures the rest of the turn.
  const AcGeVector3d toArc = m_arcPoint - m_center;
  const double angle = a.angleTo(b);
  value = toArc.isZeroLength() || sector_holds(a, b, toArc) ? angle : 2.0 * M_PI - angle;
  return Acad::eOk;
}
void AcDb3PointAngularDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_xLine1, m_center, m_xLine2, m_arcPoint};
}
Acad::ErrorStatus AcDb3PointAngularDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDb3PointAngularDimension");
  filer->writePoint3d(13, m_xLine1);
  filer->writePoint3d(14, m_xLine2);
  return filer->writePoint3d(15, m_center);
}
Acad::ErrorStatus AcDb3PointAngularDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDb3PointAngularDimension", [&](const resbuf& rb) {
    if (rb.restype == 13) m_xLine1 = point_of(rb);
    if (rb.restype == 14) m_xLine2 = point_of(rb);
    if (rb.restype == 15) m_center = point_of(rb);
  });
}

// Ordinate.
AcDbOrdinateDimension::AcDbOrdinateDimension() = default;
AcDbOrdinateDimension::AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint,
                                             const AcGePoint3d& leaderEndPoint, const ACHAR* dimText,
                                             AcDbObjectId dimStyle)
    : m_useXAxis(useXAxis), m_defining(definingPoint), m_leaderEnd(leaderEndPoint) {
  if (dimText != nullptr) setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}
AcDbOrdinateDimension::~AcDbOrdinateDimension() = default;
Acad::ErrorStatus AcDbOrdinateDimension::useXAxis() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_useXAxis = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbOrdinateDimension::useYAxis() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_useXAxis = false;
  return Acad::eOk;
}
DIM_SETTER(AcDbOrdinateDimension, setOrigin, m_origin, const AcGePoint3d&)
DIM_SETTER(AcDbOrdinateDimension, setDefiningPoint, m_defining, const AcGePoint3d&)
DIM_SETTER(AcDbOrdinateDimension, setLeaderEndPoint, m_leaderEnd, const AcGePoint3d&)
Acad::ErrorStatus AcDbOrdinateDimension::measurement(double& value) const {
  value = std::fabs(m_useXAxis ? m_defining.x - m_origin.x : m_defining.y - m_origin.y);
  return Acad::eOk;
}
void AcDbOrdinateDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_defining, m_leaderEnd};
}
Acad::ErrorStatus AcDbOrdinateDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbOrdinateDimension");
  filer->writePoint3d(13, m_defining);
  return filer->writePoint3d(14, m_leaderEnd);
}
Acad::ErrorStatus AcDbOrdinateDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  return read_points(filer, "AcDbOrdinateDimension", [&](const resbuf& rb) {
    if (rb.restype == 13) m_defining = point_of(rb);
    if (rb.restype == 14) m_leaderEnd = point_of(rb);
  });
}

// The transformations of the defining points.
namespace {
// An angle in the OCS of oldNormal, as the angle of the same direction
// after xform in the OCS of newNormal.
double moved_angle(double angle, const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                   const AcGeVector3d& newNormal) {
  AcGeVector3d d(std::cos(angle), std::sin(angle), 0.0);
  d.transformBy(AcGeMatrix3d::worldToPlane(newNormal) * xform * AcGeMatrix3d::planeToWorld(oldNormal));
  return std::atan2(d.y, d.x);
}
void move(const AcGeMatrix3d& xform, std::initializer_list<AcGePoint3d*> points) {
  for (AcGePoint3d* p : points) p->transformBy(xform);
}
}  // namespace

void AcDbAlignedDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_xLine1, &m_xLine2, &m_dimLine});
}
void AcDbRotatedDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                                           const AcGeVector3d& newNormal) {
  move(xform, {&m_xLine1, &m_xLine2, &m_dimLine});
  m_rotation = moved_angle(m_rotation, xform, oldNormal, newNormal);
}
void AcDbRadialDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_center, &m_chord});
  m_leaderLength *= standin::internal::uniform_scale(xform);
}
void AcDbDiametricDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_chord, &m_farChord});
  m_leaderLength *= standin::internal::uniform_scale(xform);
}
void AcDb2LineAngularDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&,
                                                const AcGeVector3d&) {
  move(xform, {&m_line1Start, &m_line1End, &m_line2Start, &m_line2End, &m_arcPoint});
}
void AcDb3PointAngularDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&,
                                                 const AcGeVector3d&) {
  move(xform, {&m_center, &m_xLine1, &m_xLine2, &m_arcPoint});
}
void AcDbOrdinateDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_origin, &m_defining, &m_leaderEnd});
}
Acad::ErrorStatus AcDbOrdinateDimension::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeMatrix3d linear = xform;
  linear.setTranslation(AcGeVector3d());
  if (!linear.isEqualTo(AcGeMatrix3d::scaling(standin::internal::uniform_scale(xform)))) return Acad::eNotImplementedYet;
  return AcDbDimension::transformBy(xform);
}

// Arc length.
AcDbArcDimension::AcDbArcDimension() = default;
AcDbArcDimension::~AcDbArcDimension() = default;
Acad::ErrorStatus AcDbArcDimension::measurement(double& value) const {
  const AcGeVector3d from = m_xLine1 - m_center, to = m_xLine2 - m_center;
  if (from.isZeroLength() || to.isZeroLength()) return Acad::eDegenerateGeometry;
  double angle = from.angleTo(to, normal());
  if (angle <= 0.0) angle += 6.283185307179586;
  value = from.length() * angle;
  return Acad::eOk;
}
void AcDbArcDimension::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_arcPoint, m_xLine1, m_xLine2, m_center};
}
Acad::ErrorStatus AcDbArcDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbArcDimension");
  filer->writePoint3d(13, m_xLine1);
  filer->writePoint3d(14, m_xLine2);
  filer->writePoint3d(15, m_center);
  filer->writeInt16(70, m_partial ? 1 : 0);
  filer->writeDouble(40, m_startParam);
  filer->writeDouble(41, m_endParam);
  filer->writeInt16(71, m_hasLeader ? 1 : 0);
  filer->writePoint3d(16, m_leader1);
  return filer->writePoint3d(17, m_leader2);
}
Acad::ErrorStatus AcDbArcDimension::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  if (filer->atEOF()) return Acad::eOk;
  return read_points(filer, "AcDbArcDimension", [&](const resbuf& rb) {
    switch (rb.restype) {
      case 13: m_xLine1 = point_of(rb); break;
      case 14: m_xLine2 = point_of(rb); break;
      case 15: m_center = point_of(rb); break;
      case 16: m_leader1 = point_of(rb); break;
      case 17: m_leader2 = point_of(rb); break;
      case 40: m_startParam = rb.resval.rreal; break;
      case 41: m_endParam = rb.resval.rreal; break;
      case 70: m_partial = rb.resval.rint != 0; break;
      case 71: m_hasLeader = rb.resval.rint != 0; break;
      default: break;
    }
  });
}
void AcDbArcDimension::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_arcPoint, &m_xLine1, &m_xLine2, &m_center, &m_leader1, &m_leader2});
}

// Jogged radius.
AcDbRadialDimensionLarge::AcDbRadialDimensionLarge() = default;
AcDbRadialDimensionLarge::~AcDbRadialDimensionLarge() = default;
Acad::ErrorStatus AcDbRadialDimensionLarge::measurement(double& value) const {
  value = m_center.distanceTo(m_chord);
  return Acad::eOk;
}
void AcDbRadialDimensionLarge::definingPoints(std::vector<AcGePoint3d>& points) const {
  points = {m_center, m_chord, m_overrideCenter, m_jogPoint};
}
Acad::ErrorStatus AcDbRadialDimensionLarge::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbRadialDimensionLarge");
  filer->writePoint3d(13, m_chord);
  filer->writePoint3d(14, m_overrideCenter);
  filer->writePoint3d(15, m_jogPoint);
  return filer->writeDouble(40, m_jogAngle);
}
Acad::ErrorStatus AcDbRadialDimensionLarge::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer); es != Acad::eOk) return es;
  if (filer->atEOF()) return Acad::eOk;
  return read_points(filer, "AcDbRadialDimensionLarge", [&](const resbuf& rb) {
    switch (rb.restype) {
      case 13: m_chord = point_of(rb); break;
      case 14: m_overrideCenter = point_of(rb); break;
      case 15: m_jogPoint = point_of(rb); break;
      // Radians in the file, as the class's own angle is written.
      case 40: m_jogAngle = rb.resval.rreal; break;
      default: break;
    }
  });
}
void AcDbRadialDimensionLarge::transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d&, const AcGeVector3d&) {
  move(xform, {&m_center, &m_chord, &m_overrideCenter, &m_jogPoint});
}
