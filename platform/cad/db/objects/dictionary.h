// AcDbDictionary: a database object that maps names to the objects it owns
// (the named-object dictionary, extension dictionaries, image and table
// style dictionaries).
//
//   AcDbDictionary* dict = nullptr;
//   acdbOpenObject(dict, obj->extensionDictionary(), AcDb::kForRead);
//   AcDbObject* note = nullptr;
//   if (dict->getAt("AEC_TEXT_NOTE", note, AcDb::kForRead) == Acad::eOk) note->close();
//   dict->close();
//
// Names compare without regard to case and keep the case they were given;
// iteration runs in the order the entries were added.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "cad/db/objects/object.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDictionary);
  AcDbDictionary();
  ~AcDbDictionary() override;

  // Opens the entry's object. Success: eOk, entryObj set. Failure: entryObj
  // nullptr and eKeyNotFound (no such entry, or a null name), or the
  // failure of acdbOpenAcDbObject (eWasErased for an erased entry, ...).
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const;
  // The entry's id. Failure: eKeyNotFound, entryId untouched.
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& entryId) const;
  // The name of the entry holding objId, as a heap copy the caller frees
  // with acutDelString. Failure: eKeyNotFound, name untouched.
  Acad::ErrorStatus nameAt(AcDbObjectId objId, ACHAR*& name) const;
  bool has(const ACHAR* entryName) const;
  bool has(AcDbObjectId objId) const;
  Adesk::UInt32 numEntries() const { return static_cast<Adesk::UInt32>(m_entries.size()); }

  // Adds newValue under srchKey, or replaces the object of an existing entry
  // (the old object is erased). newValue joins the dictionary's database
  // when it is not in one yet (it then stays open for write until the caller
  // closes it) and becomes owned by the dictionary. The dictionary must be
  // open for write and in a database. Success: eOk, retObjId the object's
  // id. Failure: eNotOpenForWrite, eNoDatabase, eNullObjectPointer,
  // eInvalidKey (null, empty or with characters the host refuses in names:
  // <>/\":;?*|,=`), eWrongDatabase; nothing changed.
  Acad::ErrorStatus setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);
  // Removes the entry (the object stays, no longer owned by the
  // dictionary). Failure: eNotOpenForWrite, eKeyNotFound.
  Acad::ErrorStatus remove(const ACHAR* key);
  Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
  Acad::ErrorStatus remove(AcDbObjectId objId);
  // Renames an entry. False when oldName is missing, newName taken or invalid.
  bool setName(const ACHAR* oldName, const ACHAR* newName);

  // A new iterator over the entries (erased objects skipped); the caller
  // deletes it. The dictionary must stay open while it is used.
  AcDbDictionaryIterator* newIterator() const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Platform internal: records an entry without opening the object (the
  // drawing reader binds entries once every object exists). Replaces an
  // entry of the same name. Failure: eInvalidKey.
  Acad::ErrorStatus standinSetEntry(const ACHAR* name, AcDbObjectId id);

 private:
  friend class AcDbDictionaryIterator;
  struct Entry {
    std::string name;
    AcDbObjectId id;
  };
  const Entry* find(const ACHAR* name) const;
  Entry* find(const ACHAR* name);
  // Index upkeep: an entry appended, an id replaced in place, and a full
  // rebuild after an entry leaves (positions behind it move).
  void append(const ACHAR* name, AcDbObjectId id);
  void replaceId(std::size_t at, AcDbObjectId id);
  void eraseAt(std::size_t at);
  void reindex();
  std::vector<Entry> m_entries;
  // Entry position by case-folded name.
  std::unordered_map<std::string, std::size_t> m_byName;
  // Positions of the entries holding each id, in order (an object may be
  // entered under two names).
  std::unordered_map<AcDbObjectId, std::vector<std::size_t>> m_byId;
};

class AcDbDictionaryIterator {
 public:
  ~AcDbDictionaryIterator();
  // The current entry's name; nullptr when done.
  const ACHAR* name() const;
  AcDbObjectId objectId() const;
  // Opens the current entry's object. Failure: eIteratorDone when done, else
  // as acdbOpenAcDbObject; pObject nullptr.
  Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode);
  bool done() const;
  // Moves to the next entry; false when that leaves the iterator done.
  bool next();

 private:
  friend class AcDbDictionary;
  explicit AcDbDictionaryIterator(const AcDbDictionary* dictionary);
  void skipErased();
  const AcDbDictionary* m_dictionary;
  std::size_t m_index = 0;
};
