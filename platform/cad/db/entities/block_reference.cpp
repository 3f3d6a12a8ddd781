// AcDbBlockReference: block insertions and their attributes.
#include "cad/db/entities/block_reference.h"

#include <cmath>
#include <functional>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/ocs.h"
#include "cad/db/internal/owned_entities.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/block_table.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, "INSERT", "")

using namespace standin::internal;

AcDbBlockReference::AcDbBlockReference() = default;
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position) {}
AcDbBlockReference::~AcDbBlockReference() = default;

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_block = block;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0) return Acad::eInvalidInput;
  m_scale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_rotation = angle;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::cellTransform(double dx, double dy) const {
  AcGePoint3d origin;
  if (const AcDbBlockTableRecord* block = peek<AcDbBlockTableRecord>(m_block)) origin = block->origin();
  AcGeMatrix3d scale;
  scale.entry[0][0] = m_scale.sx;
  scale.entry[1][1] = m_scale.sy;
  scale.entry[2][2] = m_scale.sz;
  // The array offset is in the rotated block axes but not scaled.
  return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) *
         AcGeMatrix3d::translation(AcGeVector3d(dx, dy, 0.0)) * scale *
         AcGeMatrix3d::translation(-origin.asVector());
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const { return cellTransform(0.0, 0.0); }

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!xform.isScaledOrtho()) return Acad::eInvalidInput;
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  xform.getCoordSystem(origin, x, y, z);
  AcGePoint3d blockOrigin;
  if (const AcDbBlockTableRecord* block = peek<AcDbBlockTableRecord>(m_block)) blockOrigin = block->origin();
  const double sx = x.length(), sy = y.length(), sz = z.length();
  if (sx == 0.0 || sy == 0.0 || sz == 0.0) return Acad::eInvalidInput;
  m_normal = z / sz;
  AcGeVector3d ocsX = x / sx;
  ocsX.transformBy(AcGeMatrix3d::worldToPlane(m_normal));
  m_rotation = std::atan2(ocsX.y, ocsX.x);
  // A left-handed frame mirrors Y.
  const double ySign = x.crossProduct(y).dotProduct(z) < 0.0 ? -1.0 : 1.0;
  m_scale.set(sx, sy * ySign, sz);
  m_position = xform * blockOrigin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId ignored;
  return appendAttribute(ignored, attribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& attributeId, AcDbAttribute* attribute) {
  return append_owned(*this, m_attributeIds, m_pending, attributeId, attribute);
}

void AcDbBlockReference::standinAddedToDatabase() { adopt_pending(*this, m_attributeIds, m_pending); }

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
  if (database() == nullptr) return nullptr;
  return new AcDbObjectIterator(m_attributeIds);
}

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& attribute, AcDbObjectId attributeId,
                                                    AcDb::OpenMode mode, bool openErased) const {
  return standin::internal::open_owned(m_attributeIds, attribute, attributeId, mode, openErased);
}

Acad::ErrorStatus AcDbBlockReference::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

namespace {
// The outline of every entity of the block under xform; blocks nest at
// most 64 deep (a block that contains itself stops there).
void block_outline(AcDbObjectId blockId, const AcGeMatrix3d& xform, standin::EntityOutline& outline, int depth) {
  const AcDbBlockTableRecord* block = peek<AcDbBlockTableRecord>(blockId);
  if (block == nullptr || depth > 64) return;
  for (AcDbObjectId id : block->standinEntityIds()) {
    const AcDbEntity* entity = peek<AcDbEntity>(id);
    if (entity == nullptr) continue;
    // A reference shows its attributes in place of the block's attribute
    // definitions; only constant ones, which have no attribute, show.
    const auto* definition = AcDbAttributeDefinition::cast(entity);
    if (definition != nullptr && (!definition->isConstant() || definition->isInvisible())) continue;
    standin::EntityOutline inner;
    if (definition != nullptr)
      definition->AcDbText::standinOutline(inner);
    else
      entity->standinOutline(inner);
    for (auto& path : inner.paths) {
      for (AcGePoint3d& p : path.points) p.transformBy(xform);
      outline.paths.push_back(std::move(path));
    }
  }
}
thread_local int s_outlineDepth = 0;
}  // namespace

void AcDbBlockReference::standinOutline(standin::EntityOutline& outline) const {
  if (s_outlineDepth > 64) return;
  ++s_outlineDepth;
  block_outline(m_block, blockTransform(), outline, s_outlineDepth);
  for (AcDbObjectId id : m_attributeIds)
    if (const AcDbAttribute* attribute = peek<AcDbAttribute>(id))
      if (!attribute->isInvisible()) attribute->standinOutline(outline);
  --s_outlineDepth;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
  return AcDbEntity::getGeomExtents(extents);
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeMatrix3d combined = xform * blockTransform();
  if (Acad::ErrorStatus es = setBlockTransform(combined); es != Acad::eOk) return es;
  for (AcDbObjectId id : m_attributeIds) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, id, AcDb::kForWrite) != Acad::eOk) continue;
    attribute->transformBy(xform);
    attribute->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::outReferenceFields(AcDbDxfFiler* filer, int columns, int rows,
                                                         double columnSpacing, double rowSpacing) const {
  bool hasAttributes = false;
  for (AcDbObjectId id : m_attributeIds) hasAttributes = hasAttributes || !id.isErased();
  if (hasAttributes) filer->writeInt16(66, 1);
  filer->writeString(2, record_name_of(m_block));
  filer->writePoint3d(10, world_to_ocs(m_position, m_normal));
  if (m_scale.sx != 1.0) filer->writeDouble(41, m_scale.sx);
  if (m_scale.sy != 1.0) filer->writeDouble(42, m_scale.sy);
  if (m_scale.sz != 1.0) filer->writeDouble(43, m_scale.sz);
  if (m_rotation != 0.0) filer->writeAngle(50, m_rotation);
  if (columns != 1) filer->writeInt16(70, static_cast<Adesk::Int16>(columns));
  if (rows != 1) filer->writeInt16(71, static_cast<Adesk::Int16>(rows));
  if (columnSpacing != 0.0) filer->writeDouble(44, columnSpacing);
  if (rowSpacing != 0.0) filer->writeDouble(45, rowSpacing);
  filer->writeVector3d(210, m_normal);
  return Acad::eOk;
}

bool AcDbBlockReference::inReferenceField(const resbuf& rb, Acad::ErrorStatus& es) {
  es = Acad::eOk;
  switch (rb.restype) {
    case 66: return true;
    case 10: m_position = point_of(rb); return true;
    case 41: m_scale.sx = rb.resval.rreal; return true;
    case 42: m_scale.sy = rb.resval.rreal; return true;
    case 43: m_scale.sz = rb.resval.rreal; return true;
    case 50: m_rotation = rb.resval.rreal * 0.017453292519943295769; return true;
    case 210:
      if (!take_normal(rb, m_normal)) es = Acad::eInvalidInput;
      return true;
    default: return false;
  }
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbBlockReference");
  return outReferenceFields(filer, 1, 1, 0.0, 0.0);
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbBlockReference")) return Acad::eBadDxfSequence;
  return inReferenceLevel(filer, [](const resbuf&, Acad::ErrorStatus&) { return false; });
}

Acad::ErrorStatus AcDbBlockReference::inReferenceLevel(
    AcDbDxfFiler* filer, const std::function<bool(const resbuf&, Acad::ErrorStatus&)>& more) {
  bool named = false;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (rb.restype == 2) {
      if (record_id_by_name<AcDbBlockTable>(filer->database(), rb.resval.rstring, m_block) != Acad::eOk)
        return Acad::eInvalidInput;
      named = true;
      continue;
    }
    if ((inReferenceField(rb, es) || more(rb, es)) && es != Acad::eOk) return es;
  }
  if (!named || m_scale.sx == 0.0 || m_scale.sy == 0.0 || m_scale.sz == 0.0) return Acad::eInvalidInput;
  m_position = ocs_to_world(m_position, m_normal);
  return Acad::eOk;
}
