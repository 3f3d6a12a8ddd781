// AcDbDictionary: named entries owning their objects.
#include "cad/db/objects/dictionary.h"

#include <algorithm>
#include <cstring>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/tables/name_key.h"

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
  auto found = m_byName.find(standin::internal::fold_name(name));
  return found != m_byName.end() ? &m_entries[found->second] : nullptr;
}

AcDbDictionary::Entry* AcDbDictionary::find(const ACHAR* name) {
  return const_cast<Entry*>(static_cast<const AcDbDictionary*>(this)->find(name));
}

void AcDbDictionary::append(const ACHAR* name, AcDbObjectId id) {
  m_entries.push_back({name, id});
  const std::size_t at = m_entries.size() - 1;
  m_byName.emplace(standin::internal::fold_name(name), at);
  m_byId[id].push_back(at);
}

void AcDbDictionary::replaceId(std::size_t at, AcDbObjectId id) {
  Entry& entry = m_entries[at];
  if (entry.id == id) return;
  auto old = m_byId.find(entry.id);
  if (old != m_byId.end()) {
    std::erase(old->second, at);
    if (old->second.empty()) m_byId.erase(old);
  }
  std::vector<std::size_t>& positions = m_byId[id];
  positions.insert(std::upper_bound(positions.begin(), positions.end(), at), at);
  entry.id = id;
}

void AcDbDictionary::eraseAt(std::size_t at) {
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
  reindex();
}

void AcDbDictionary::reindex() {
  m_byName.clear();
  m_byId.clear();
  for (std::size_t at = 0; at < m_entries.size(); ++at) {
    m_byName.emplace(standin::internal::fold_name(m_entries[at].name), at);
    m_byId[m_entries[at].id].push_back(at);
  }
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
  auto found = m_byId.find(objId);
  if (found == m_byId.end()) return Acad::eKeyNotFound;
  ACHAR* copy = acutNewString(m_entries[found->second.front()].name.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  name = copy;
  return Acad::eOk;
}

bool AcDbDictionary::has(const ACHAR* entryName) const {
  const Entry* entry = find(entryName);
  return entry != nullptr && !entry->id.isErased();
}

bool AcDbDictionary::has(AcDbObjectId objId) const {
  return m_byId.find(objId) != m_byId.end() && !objId.isErased();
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
  if (Entry* entry = find(srchKey)) {
    if (entry->id != id) {
      AcDbObject* old = nullptr;
      if (acdbOpenAcDbObject(old, entry->id, AcDb::kForWrite) == Acad::eOk) {
        old->erase();
        old->close();
      }
    }
    replaceId(static_cast<std::size_t>(entry - m_entries.data()), id);
    retObjId = id;
    return Acad::eOk;
  }
  append(srchKey, id);
  retObjId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId ignored;
  return remove(key, ignored);
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const Entry* entry = find(key);
  if (entry == nullptr) return Acad::eKeyNotFound;
  returnId = entry->id;
  eraseAt(static_cast<std::size_t>(entry - m_entries.data()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId objId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  auto found = m_byId.find(objId);
  if (found == m_byId.end()) return Acad::eKeyNotFound;
  eraseAt(found->second.front());
  return Acad::eOk;
}

bool AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
  if (!isWriteEnabled() || !is_valid_key(newName)) return false;
  const Entry* existing = find(newName);
  const Entry* old = find(oldName);
  if (old == nullptr || (existing != nullptr && existing != old)) return false;
  const std::size_t at = static_cast<std::size_t>(old - m_entries.data());
  m_byName.erase(standin::internal::fold_name(old->name));
  m_entries[at].name = newName;
  m_byName[standin::internal::fold_name(newName)] = at;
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
  if (Entry* entry = find(name)) {
    replaceId(static_cast<std::size_t>(entry - m_entries.data()), id);
    return Acad::eOk;
  }
  append(name, id);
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
