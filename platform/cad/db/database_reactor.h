// Reactors of the drawing database: what a program is told when objects are
// added to a database, changed or erased, and when a database or an object
// goes away.
//
//   class Watcher : public AcDbDatabaseReactor {
//    public:
//     void objectModified(const AcDbDatabase*, const AcDbObject* object) override { ... }
//     void goodbye(const AcDbDatabase* db) override { ... }   // no removeReactor needed
//   };
//   Watcher watcher;
//   db->addReactor(&watcher);
//   ...
//   db->removeReactor(&watcher);
//
// An object opened for write tells the reactors when it is closed (or
// downgraded to read), once per open: objectAppended on the first close
// after it was added to the database (addAcDbObject, appendAcDbEntity,
// acdbEntMake); objectErased / erased when its erase state changed while it
// was open (erase, unerase, acdbEntDel), with erased false for an unerase;
// otherwise objectModified / modified. A new object erased before its first
// close gives objectAppended, then objectErased. The object's own reactors
// are told first, then its database's, each list in the order of
// addReactor. During the calls the object is open for notify: readable
// (isReadEnabled, acdbOpenAcDbObject for read), not writable (opening it for
// write fails with eWasOpenedForNotify). Opens for read tell nothing, and
// neither do the objects the DXF reader builds (its database has no
// reactors until it is handed over).
//
// A reactor removed during a call (by itself or another) is not called from
// then on, also by the call under way; one added during a call is called
// from the next. Reactors are not owned: a reactor must be removed, or told
// goodbye, before it is destroyed. With no reactor attached anywhere, closing
// an object costs nothing more.
#pragma once

#include "cad/rx/rx_object.h"

class AcDbDatabase;
class AcDbObject;

// Attached with AcDbDatabase::addReactor. Every callback is empty by default.
class AcDbDatabaseReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDatabaseReactor);
  ~AcDbDatabaseReactor() override;

  virtual void objectAppended(const AcDbDatabase* db, const AcDbObject* object);
  virtual void objectModified(const AcDbDatabase* db, const AcDbObject* object);
  virtual void objectErased(const AcDbDatabase* db, const AcDbObject* object, bool erased = true);
  // The database is being destroyed: every object is still there, and the
  // reactor is detached once this returns.
  virtual void goodbye(const AcDbDatabase* db);

 protected:
  AcDbDatabaseReactor() = default;
};

// Attached with AcDbObject::addReactor. Every callback is empty by default.
class AcDbObjectReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObjectReactor);
  ~AcDbObjectReactor() override;

  virtual void modified(const AcDbObject* object);
  virtual void erased(const AcDbObject* object, bool erasing = true);
  // The object is being deleted: with its database (the object whole, open
  // for notify), or, outside any database, by its owner (from its
  // destructor: only AcDbObject's part is left, so its class reads as
  // AcDbObject). The reactor is detached once this returns.
  virtual void goodbye(const AcDbObject* object);

 protected:
  AcDbObjectReactor() = default;
};
