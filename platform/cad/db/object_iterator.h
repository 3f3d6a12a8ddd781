// AcDbObjectIterator: walks the sub-entities an entity owns (the vertices
// of a 2D or 3D polyline, the attributes of a block reference) by id.
//
//   AcDbObjectIterator* it = pline->vertexIterator();
//   for (it->start(); !it->done(); it->step()) {
//     AcDb2dVertex* v = nullptr;
//     if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) == Acad::eOk) { ...; v->close(); }
//   }
//   delete it;
//
// The iterator holds ids, not pointers: it stays valid while vertices are
// opened, closed and erased, and it skips the erased ones.
#pragma once

#include <vector>

#include "cad/db/object_id.h"
#include "cad/rx/rx_object.h"

class AcDbEntity;

class AcDbObjectIterator : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObjectIterator);
  // Over the given ids in order.
  explicit AcDbObjectIterator(std::vector<AcDbObjectId> ids);
  ~AcDbObjectIterator() override;

  bool done() const;
  // To the first (or, with atEnd, the last) object that is not erased.
  void start(bool atEnd = false);
  // To the next (or previous) object, skipping erased ones unless asked.
  void step(bool backwards = false, bool skipDeleted = true);
  // The current object's id; the null id when done.
  AcDbObjectId objectId() const;
  // The current entity when it is open (read or write) now, else nullptr.
  AcDbEntity* entity();
  // Moves to the object with that id; false (position unchanged) when the
  // iterator does not hold it.
  bool setPosition(AcDbObjectId id);
  bool setPosition(AcDbEntity* entity);

 private:
  void skipErased(bool backwards);
  std::vector<AcDbObjectId> m_ids;
  int m_index = 0;
};
