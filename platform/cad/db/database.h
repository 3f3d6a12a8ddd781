// AcDbDatabase: one drawing's objects, addressed by id and handle, and its
// header variables.
//
//   AcDbDatabase db;                      // an empty drawing
//   AcDbObjectId id;
//   db.addAcDbObject(id, new AcDbXrecord());   // the database owns it now
//   AcDbObject* obj = nullptr;
//   acdbOpenAcDbObject(obj, id, AcDb::kForRead);
//   obj->close();
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cad/base/error_status.h"
#include "cad/db/drawing_variables.h"
#include "cad/db/object_id.h"

class AcDbObject;

namespace standin::internal {
struct ObjectSlot;
}

class AcDbDatabase {
 public:
  AcDbDatabase();
  ~AcDbDatabase();
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Adds a new object: the database owns it from now on and gives it the
  // next handle. The object stays open for write, as on the host, until the
  // caller closes it. Failure: eNullObjectPointer, eAlreadyInDb; id untouched.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
  // As addAcDbObject with a handle chosen by the caller (a drawing being
  // read). eHandleInUse... reported as eDuplicateKey when the handle is taken.
  Acad::ErrorStatus addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object,
                                            AcDbHandle handle);
  // The id of the object with that handle. Failure: eKeyNotFound.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle) const;
  // True when oldId is the value of an id of this database.
  bool isValidOldId(std::intptr_t oldId) const;

  DrawingVariables& variables() { return m_variables; }
  const DrawingVariables& variables() const { return m_variables; }

  // Every object id in handle order (tests and the drawing reader).
  std::vector<AcDbObjectId> objectIds() const;
  std::size_t numObjects() const { return m_slotsByHandle.size(); }

 private:
  standin::internal::ObjectSlot* newSlot(AcDbHandle handle);
  std::uint64_t m_nextHandle = 1;
  std::map<AcDbHandle, std::unique_ptr<standin::internal::ObjectSlot>> m_slotsByHandle;
  std::unordered_set<const standin::internal::ObjectSlot*> m_slots;
  DrawingVariables m_variables;
};

// The current drawing: the database of the current document, nullptr when no
// drawing is open.
AcDbDatabase* acdbCurDwg();

namespace standin {
// Makes db the current drawing (the document manager does this when the
// current document changes). nullptr means no drawing.
void setCurrentDatabase(AcDbDatabase* db);
}  // namespace standin
