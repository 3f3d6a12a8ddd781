// AcDbObject: an object of a drawing database, opened and closed through its
// id, with extended data and an extension dictionary.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "cad/base/adesk.h"
#include "cad/base/ads_types.h"
#include "cad/db/database_reactor.h"
#include "cad/db/db_types.h"
#include "cad/db/object_id.h"
#include "cad/rx/rx_object.h"

class AcDbDatabase;
class AcDbDxfFiler;

// The rendering base of every database object; it has no behaviour here.
class AcGiDrawable : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcGiDrawable);

 protected:
  AcGiDrawable() = default;
};

class AcDbObject : public AcGiDrawable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObject);
  // Tells the object's reactors goodbye if any are still attached.
  ~AcDbObject() override;

  // Database objects, of every derived class (those of modules too), come
  // from a size-class pool: no allocator header per object, and freed
  // memory is kept for the next object of its size (internal/object_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // Over-aligned classes bypass the pool.
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;

  AcDbObjectId objectId() const { return AcDbObjectId(m_slot); }
  AcDbObjectId ownerId() const { return m_ownerId; }
  Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  AcDbDatabase* database() const;
  AcDbHandle getHandle() const;
  void getAcDbHandle(AcDbHandle& handle) const { handle = getHandle(); }

  bool isErased() const;
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isNewObject() const { return false; }
  AcDb::OpenMode openMode() const;

  // Ends one open: a reader's, or the writer's, which tells the reactors
  // what the write did (database_reactor.h). A database object not open is
  // an error (eNotOpenForRead); an object outside any database is left
  // alone (its owner deletes it).
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();
  // Ends the write as close does (the reactors are told), and keeps the
  // object open for read.
  Acad::ErrorStatus downgradeOpen();
  // Erases (true) or unerases (false); the object must be open for write.
  Acad::ErrorStatus erase(bool erasing = true);

  // The object's reactors (database_reactor.h), not owned: a reactor is
  // attached once (adding it again does nothing) until it is removed or
  // the object goes. The object must be open for write or for notify
  // (outside a database it always may): eNotOpenForWrite otherwise, and
  // eNullObjectPointer for nullptr, nothing changed. Removing a reactor
  // that is not attached does nothing (eOk).
  Acad::ErrorStatus addReactor(AcDbObjectReactor* reactor);
  Acad::ErrorStatus removeReactor(AcDbObjectReactor* reactor);

  // A copy of the extended data of regappName (of every application when
  // nullptr), starting with its 1001 group; nullptr when there is none. The
  // caller releases the chain with acutRelRb.
  resbuf* xData(const ACHAR* regappName = nullptr) const;
  // Replaces the extended data of each application named by a 1001 group
  // of the chain; an application with no further groups loses its data.
  // The object must be open for write.
  Acad::ErrorStatus setXData(const resbuf* xdata);

  // The object's extension dictionary, the null id when it has none.
  AcDbObjectId extensionDictionary() const { return m_rare != nullptr ? m_rare->extensionDictionary : AcDbObjectId(); }
  // Creates the extension dictionary (an AcDbDictionary owned by this
  // object) when there is none. Success: eOk, also when it exists already
  // (eAlreadyInDb then, as the host says, and nothing changes). Failure:
  // eNotOpenForWrite, eNoDatabase (the object is not in a database).
  Acad::ErrorStatus createExtensionDictionary();
  // Erases an empty extension dictionary. Failure: eNotOpenForWrite,
  // eNotApplicable when it still has entries (nothing changes).
  Acad::ErrorStatus releaseExtensionDictionary();

  // DXF data of the class and its parents, in class order: AcDbObject
  // writes 5 (handle), the extension dictionary as 102 {ACAD_XDICTIONARY /
  // 360 / 102 }, and 330 (owner); every class then writes its subclass
  // marker (100) and its groups. dxfInFields reads the same groups back
  // into a new object (handle, owner and dictionary groups are ignored: the
  // database decides them). Failure of dxfInFields: eBadDxfSequence for a
  // list whose markers are out of order, eInvalidInput for a bad value; the
  // object is then partly set and must be deleted by the caller.
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  // Records an existing dictionary as the extension dictionary (the drawing
  // reader binds it this way).
  void setExtensionDictionary(AcDbObjectId dictionaryId);

  // Platform internal: the database sets the slot when it adopts the object.
  void standinAttach(standin::internal::ObjectSlot* slot) { m_slot = slot; }
  // Platform internal: called once the database has adopted the object, so
  // that objects it owns and that were made before (vertices, attributes)
  // join the database too. The object is open for write.
  virtual void standinAddedToDatabase() {}
  standin::internal::ObjectSlot* standinSlot() const { return m_slot; }
  // Checks a change is allowed: the object must be open for write when it
  // lives in a database.
  Acad::ErrorStatus assertWriteEnabled() const;

 protected:
  AcDbObject() = default;

 private:
  friend class AcDbEntity;
  // What few objects have, out of line so that a plain object stays small;
  // the entity's rare properties share it, so one pointer serves both. Made
  // on the first value other than the default, kept until the object goes.
  struct Rare {
    AcDbObjectId extensionDictionary;
    // Extended data as one chain of 1001 groups and their data.
    standin::UniqueResbuf xdata;
    // AcDbEntity: linetype (null: ByLayer), its scale, plot style name
    // (empty: ByLayer).
    AcDbObjectId linetypeId;
    double linetypeScale = 1.0;
    std::string plotStyleName;
  };
  const Rare* rare() const { return m_rare.get(); }
  Rare& rareForWrite();

  standin::internal::ObjectSlot* m_slot = nullptr;
  AcDbObjectId m_ownerId;
  std::unique_ptr<Rare> m_rare;
};

// Opens the object named by id. Success: eOk and obj set. Failure: obj set to
// nullptr and eNullObjectId, eInvalidObjectId (an id of a drawing that is
// gone, or a value no id has), eUnknownHandle-like eKeyNotFound, eWasErased
// (unless openErased), eWasOpenedForWrite (a writer has it), eWasOpenedForRead
// (a writer is asked for while readers have it), eWasOpenedForNotify (a
// writer is asked for while its reactors are told of a close), eAtMaxReaders,
// eInvalidOpenState (kForNotify or kNotOpenForAnything asked for).
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

// Opens an object of class T (or derived). Failure as acdbOpenAcDbObject,
// and eNotThatKindOfClass (the object is not opened then).
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
  obj = nullptr;
  AcDbObject* opened = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased);
  if (es != Acad::eOk) return es;
  T* typed = T::cast(opened);
  if (typed == nullptr) {
    opened->close();
    return Acad::eNotThatKindOfClass;
  }
  obj = typed;
  return Acad::eOk;
}

// The object id named by an ads_name (entity name). Failure: eInvalidAdsName
// for nullptr, a name of a drawing that is gone or a value no name has; id
// untouched.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
// The entity name of an id (the second word 0, as the host writes it).
// Failure: eNullObjectId, eInvalidObjectId for an id of a drawing that is
// gone; name untouched.
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
