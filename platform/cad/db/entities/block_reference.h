// AcDbBlockReference: an insertion of a block (INSERT): position, scale,
// rotation and normal, and the attributes it owns.
//
// blockTransform() maps block coordinates to world coordinates:
// translate(position) * planeToWorld(normal) * rotate(rotation about Z)
// * scale(sx, sy, sz) * translate(-block origin).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cad/db/entities/attribute.h"
#include "cad/db/entities/entity.h"
#include "cad/db/object_iterator.h"
#include "cad/ge/scale3d.h"

class AcDbBlockReference : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  ~AcDbBlockReference() override;

  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  // The insertion point in world coordinates.
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const { return m_scale; }
  // Failure: eInvalidInput for a zero factor.
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  // Radians about the normal, in its OCS.
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // See the top of the file. The block's origin is read from the block
  // record when it can be opened (else taken as the world origin).
  AcGeMatrix3d blockTransform() const;
  // Sets position, rotation, scale and normal from a transformation that is
  // a rotation, a translation and scales along the axes. Failure:
  // eInvalidInput for a shearing matrix, nothing changed.
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  // Appends an attribute; the reference owns it from now on (as
  // AcDb2dPolyline::appendVertex for vertices).
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& attributeId, AcDbAttribute* attribute);
  // A new iterator over the attribute ids (erased ones skipped); the caller
  // deletes it. nullptr outside a database.
  AcDbObjectIterator* attributeIterator() const;
  Acad::ErrorStatus openAttribute(AcDbAttribute*& attribute, AcDbObjectId attributeId,
                                  AcDb::OpenMode mode, bool openErased = false) const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // The extents of the block's entities under blockTransform (and of the
  // attributes); eInvalidExtents for an empty block.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The block's entities' outlines under blockTransform.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

  const std::vector<AcDbObjectId>& standinAttributeIds() const { return m_attributeIds; }
  void standinAddAttributeId(AcDbObjectId id) { m_attributeIds.push_back(id); }

 protected:
  // The matrix for one cell of an array (MINSERT), offsets in block units.
  AcGeMatrix3d cellTransform(double dx, double dy) const;
  Acad::ErrorStatus outReferenceFields(AcDbDxfFiler* filer, int columns, int rows, double columnSpacing,
                                       double rowSpacing) const;
  bool inReferenceField(const resbuf& rb, Acad::ErrorStatus& es);
  // Reads the rest of the reference's level (the marker consumed): block
  // name, the fields above, and whatever more takes (true when it took the
  // group, with its status in es); then converts the position to world
  // coordinates. Failure: eInvalidInput for a missing or unknown block or
  // a zero scale, or the status of a field.
  Acad::ErrorStatus inReferenceLevel(AcDbDxfFiler* filer,
                                     const std::function<bool(const resbuf&, Acad::ErrorStatus&)>& more);

 private:
  friend struct BlockReferenceFields;
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  std::vector<AcDbObjectId> m_attributeIds;
  std::vector<std::unique_ptr<AcDbAttribute>> m_pending;
};
