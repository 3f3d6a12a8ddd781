// AcDbDictionary: named entries owning their objects.
#include "cad/db/objects/dictionary.h"

#include <strings.h>

#include <cstring>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, "DICTIONARY", "")

namespace {

// The characters the host refuses in dictionary keys and symbol names.
bool is_valid_key(const ACHAR* key) {
  if (key == nullptr || *key == '\0') return false;
  return std::strpbrk(key, "<>/\\\":;?*|,=`") == nullptr;
}

}  // namespace

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

const AcDbDictionary::Entry* AcDbDictionary::find(const ACHAR* name) const {
  if (name == nullptr) return nullptr;
  for (const Entry& entry : m_entries)
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  return nullptr;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObject*& entryObj,
                                        AcDb::OpenMode mode) const {
  entryObj = nullptr;
  const Entry* entry = find(entryName);
  if (entry == nullptr) return Acad::eKeyNotFound;
  return acdbOpenAcDbObject(entryObj, entry->id, mode);
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObjectId& entryId) const {
  const Entry* entry = find(entryName);
  if (entry == nullptr || entry->id.isErased()) return Acad::eKeyNotFound;
  entryId = entry->id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId objId, ACHAR*& name) const {
  for (const Entry& entry : m_entries) {
    if (entry.id != objId) continue;
    ACHAR* copy = acutNewString(entry.name.c_str());
    if (copy == nullptr) return Acad::eOutOfMemory;
    name = copy;
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* entryName) const {
  const Entry* entry = find(entryName);
  return entry != nullptr && !entry->id.isErased();
}

bool AcDbDictionary::has(AcDbObjectId objId) const {
  for (const Entry& entry : m_entries)
    if (entry.id == objId) return !objId.isErased();
  return false;
}

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNoDatabase;
  if (newValue == nullptr) return Acad::eNullObjectPointer;
  if (!is_valid_key(srchKey)) return Acad::eInvalidKey;
  if (newValue->database() != nullptr && newValue->database() != db) return Acad::eWrongDatabase;
  AcDbObjectId id = newValue->objectId();
  if (newValue->database() == nullptr) {
    if (Acad::ErrorStatus es = db->addAcDbObject(id, newValue); es != Acad::eOk) return es;
  }
  newValue->setOwnerId(objectId());
  for (Entry& entry : m_entries) {
    if (strcasecmp(entry.name.c_str(), srchKey) != 0) continue;
    if (entry.id != id) {
      AcDbObject* old = nullptr;
      if (acdbOpenAcDbObject(old, entry.id, AcDb::kForWrite) == Acad::eOk) {
        old->erase();
        old->close();
      }
    }
    entry.id = id;
    retObjId = id;
    return Acad::eOk;
  }
  m_entries.push_back({srchKey, id});
  retObjId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId ignored;
  return remove(key, ignored);
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (key == nullptr || strcasecmp(it->name.c_str(), key) != 0) continue;
    returnId = it->id;
    m_entries.erase(it);
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId objId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->id != objId) continue;
    m_entries.erase(it);
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

bool AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
  if (!isWriteEnabled() || !is_valid_key(newName)) return false;
  const Entry* existing = find(newName);
  const Entry* old = find(oldName);
  if (old == nullptr || (existing != nullptr && existing != old)) return false;
  const_cast<Entry*>(old)->name = newName;
  return true;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const { return new AcDbDictionaryIterator(this); }

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbDictionary");
  for (const Entry& entry : m_entries) {
    if (entry.id.isErased()) continue;
    filer->writeString(3, entry.name);
    filer->writeObjectId(350, entry.id);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  if (!filer->atSubclassData("AcDbDictionary")) return Acad::eBadDxfSequence;
  std::string pendingName;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 3) {
      pendingName = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
    } else if (rb.restype == 350 || rb.restype == 360) {
      AcDbObjectId id;
      if (standin::readObjectId(rb, id) != Acad::eOk) return Acad::eInvalidInput;
      if (Acad::ErrorStatus es = standinSetEntry(pendingName.c_str(), id); es != Acad::eOk) return es;
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::standinSetEntry(const ACHAR* name, AcDbObjectId id) {
  if (!is_valid_key(name)) return Acad::eInvalidKey;
  for (Entry& entry : m_entries) {
    if (strcasecmp(entry.name.c_str(), name) == 0) {
      entry.id = id;
      return Acad::eOk;
    }
  }
  m_entries.push_back({name, id});
  return Acad::eOk;
}

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dictionary) : m_dictionary(dictionary) {
  skipErased();
}

AcDbDictionaryIterator::~AcDbDictionaryIterator() = default;

void AcDbDictionaryIterator::skipErased() {
  while (m_index < m_dictionary->m_entries.size() && m_dictionary->m_entries[m_index].id.isErased()) ++m_index;
}

const ACHAR* AcDbDictionaryIterator::name() const {
  return done() ? nullptr : m_dictionary->m_entries[m_index].name.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
  return done() ? AcDbObjectId() : m_dictionary->m_entries[m_index].id;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode mode) {
  pObject = nullptr;
  if (done()) return Acad::eIteratorDone;
  return acdbOpenAcDbObject(pObject, m_dictionary->m_entries[m_index].id, mode);
}

bool AcDbDictionaryIterator::done() const { return m_index >= m_dictionary->m_entries.size(); }

bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++m_index;
  skipErased();
  return !done();
}
