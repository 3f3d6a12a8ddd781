// AcDbEntity: a database object with graphics and the common properties
// (layer, linetype, colour, lineweight, plot style, visibility), its plane
// and extents.
//
//   ACHAR* layer = entity->layer();   // a heap copy
//   ...
//   acutDelString(layer);
#pragma once

#include <cstdint>

#include "cad/db/cm_color.h"
#include "cad/db/entities/outline.h"
#include "cad/db/extents.h"
#include "cad/db/objects/object.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/plane.h"

class AcDbEntity : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEntity);
  ~AcDbEntity() override;

  // The block table record that owns the entity.
  AcDbObjectId blockId() const { return ownerId(); }

  // The layer's name as a heap copy the caller frees with acutDelString;
  // nullptr when the entity has no layer yet (not in a database and never
  // given one).
  ACHAR* layer() const;
  AcDbObjectId layerId() const { return m_layerId; }
  // By name: the layer of the entity's database, or of the current drawing
  // for an entity not in a database. Failure: eKeyNotFound (no such
  // layer), eNoDatabase, eNotOpenForWrite; the layer unchanged.
  Acad::ErrorStatus setLayer(const ACHAR* newVal, bool doSubents = true);
  // Failure: eNullObjectId, eWrongObjectType (not a layer record),
  // eNotOpenForWrite.
  Acad::ErrorStatus setLayer(AcDbObjectId newVal, bool doSubents = true);

  // The linetype's name as a heap copy the caller frees with acutDelString:
  // "ByLayer" while unset, else the record's name ("ByBlock", "Continuous",
  // "DASHED", ...).
  ACHAR* linetype() const;
  // The linetype record; the database's "ByLayer" record while unset (the
  // null id outside a database).
  AcDbObjectId linetypeId() const;
  // As setLayer, on the linetype table.
  Acad::ErrorStatus setLinetype(const ACHAR* newVal, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId newVal, bool doSubents = true);
  double linetypeScale() const { return rare() != nullptr ? rare()->linetypeScale : 1.0; }
  // Failure: eInvalidInput for a scale that is not positive.
  Acad::ErrorStatus setLinetypeScale(double newVal, bool doSubents = true);

  AcCmColor color() const { return m_color; }
  // The colour's index (AcCmColor::colorIndex: 256 by layer, 0 by block).
  Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  // Failure: eInvalidInput for an index above 256 (eNotOpenForWrite).
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);

  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(m_lineWeight); }
  // Failure: eInvalidInput for a value that is not one of the enumerators.
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, bool doSubents = true);

  // The plot style name as a heap copy the caller frees with acutDelString:
  // "ByColor" in a colour-dependent drawing (PSTYLEMODE 1, the default, of
  // the entity's database or, outside one, the current drawing's), else the
  // entity's own name ("ByLayer" unless set).
  ACHAR* plotStyleName() const;
  // Sets the named plot style ("ByLayer", "ByBlock" or a style's name).
  // Failure: eInvalidInput for a null or empty name; in a colour-dependent
  // drawing eInvalidPlotStyle (the host has no named styles there).
  Acad::ErrorStatus setPlotStyleName(const ACHAR* newName, bool doSubents = true);

  AcDb::Visibility visibility() const { return static_cast<AcDb::Visibility>(m_visibility); }
  Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, bool doSubents = true);

  // Copies the database's current layer and linetype (CLAYER, CELTYPE) to
  // the entity, the colour and lineweight become by layer.
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);

  // The plane the entity lies in. Entities with a normal answer the plane
  // through their position (or elevation) with that normal and kPlanar;
  // a curve that is a straight line answers kLinear with a plane containing
  // it; a curve in no plane kNonPlanar. Failure: eNotApplicable for an
  // entity with no plane of its own (a solid); outputs untouched.
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
  virtual bool isPlanar() const;
  // The world-aligned box around the geometry. Failure: eInvalidExtents for
  // an entity with no extent (an empty block, a solid without a body).
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  // Moves, turns or scales the entity. Failure: eNotOpenForWrite;
  // eCannotScaleNonUniformly-like eInvalidInput for a transformation the
  // entity's kind cannot take (a circle under a non-uniform scale); and
  // eNotImplementedYet for kinds the stand-in does not transform. The
  // entity is unchanged on failure.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // Has the host draw the entity again in the drawing's views, so that they
  // show what was changed. eNotOpenForRead when the entity is not open.
  Acad::ErrorStatus draw();

  // Platform internal: the paths a pick measures against, in world
  // coordinates. Nothing by default.
  virtual void standinOutline(standin::EntityOutline& outline) const;
  // Platform internal: the colour and linetype as the drawing reader
  // finds them, without the checks of the setters (names resolved later).
  void standinSetColor(const AcCmColor& color) { m_color = color; }
  void standinSetLayerId(AcDbObjectId id) { m_layerId = id; }
  void standinSetLinetypeId(AcDbObjectId id) { setLinetypeIdField(id); }
  void standinSetLineWeight(AcDb::LineWeight weight) { m_lineWeight = static_cast<std::int16_t>(weight); }
  void standinSetPlotStyleName(const ACHAR* name);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  AcDbEntity() = default;

 private:
  AcDbDatabase* databaseOrCurrent() const;
  // The linetype as stored: null for ByLayer, kept out of line (most
  // entities follow their layer), as are the linetype scale and the plot
  // style name.
  AcDbObjectId linetypeIdField() const { return rare() != nullptr ? rare()->linetypeId : AcDbObjectId(); }
  void setLinetypeIdField(AcDbObjectId id);
  void setLinetypeScaleField(double scale);

  AcDbObjectId m_layerId;
  AcCmColor m_color;
  // The enumerators' values in small fields.
  std::int16_t m_lineWeight = AcDb::kLnWtByLayer;
  std::uint8_t m_visibility = AcDb::kVisible;
};

namespace standin {
// How many times the entity asked to be drawn again (AcDbEntity::draw).
int RedrawRequests(AcDbObjectId id);
}  // namespace standin

// Opens an entity. Failure as acdbOpenAcDbObject, and eNotAnEntity when the
// object is not an entity (it is not opened then).
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
