// AcDbEntity.
#include "cad/db/entities/entity.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

AcDbEntity::~AcDbEntity() = default;

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  ent = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  ent = AcDbEntity::cast(obj);
  if (ent == nullptr) {
    obj->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}
