// AcDbEntity: a database object with graphics and the common properties
// (layer, linetype, colour, lineweight, plot style).
#pragma once

#include "cad/db/objects/object.h"

class AcDbEntity : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEntity);
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }

 protected:
  AcDbEntity() = default;
};

// Opens an entity. Failure as acdbOpenAcDbObject, and eNotAnEntity when the
// object is not an entity (it is not opened then).
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
