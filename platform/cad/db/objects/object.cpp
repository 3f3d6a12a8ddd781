// AcDbObject: open state, erasure, extended data and entity names.
#include "cad/db/objects/object.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/internal/object_pool.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/internal/reactors.h"
#include "cad/db/internal/resbuf_copy.h"
#include "cad/db/internal/slot_blocks.h"

// Implements the open and close protocol of database objects, together with erasure, extended
// data, the extension dictionary and the base level of DXF. The state lives in the ObjectSlot that
// an id points to: acdbOpenAcDbObject sets its reader count or writer flag, and close, upgradeOpen
// and downgradeOpen change them. A slot has either readers or one writer, and the methods here
// rely on that. An object without a slot is outside any database and counts as open for write, so
// it can be filled in before it is added.
ACRX_NO_CONS_DEFINE_MEMBERS(AcGiDrawable, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcGiDrawable)

namespace {
// More concurrent readers than the host allows is a caller's leak.
constexpr int kMaxReaders = 256;

// Ends the write open of a database object and tells the reactors what it
// did.
void end_write(AcDbObject* object, standin::internal::ObjectSlot* slot) {
  const bool appended = slot->isNew;
  const bool eraseChanged = slot->erased != slot->erasedAtOpen;
  slot->openForWrite = false;
  slot->isNew = false;
  if (standin::internal::any_reactor_attached())
    standin::internal::notify_write_closed(object, slot, appended, eraseChanged);
}

// Starts a write open: what its close will report is measured from here.
void begin_write(standin::internal::ObjectSlot* slot) {
  slot->openForWrite = true;
  slot->erasedAtOpen = slot->erased;
}
}  // namespace

AcDbObject::~AcDbObject() {
  if (standin::internal::any_reactor_attached()) standin::internal::object_goodbye(this);
}

void* AcDbObject::operator new(std::size_t size) { return standin::internal::pool_allocate(size); }

// The destructor is virtual, so size is that of the most derived class even when deleting through
// a base pointer; the pool gets the same size as at allocation.
void AcDbObject::operator delete(void* p, std::size_t size) noexcept { standin::internal::pool_free(p, size); }

void* AcDbObject::operator new(std::size_t size, std::align_val_t alignment) {
  // Must stay paired with the aligned delete below: this memory comes from the global heap and
  // must not reach pool_free.
  return ::operator new(size, alignment);
}

void AcDbObject::operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
  ::operator delete(p, size, alignment);
}

// Does not check the open state; that is left to the callers. The reference stays good for the
// object's life, because the block is not replaced once made.
AcDbObject::Rare& AcDbObject::rareForWrite() {
  if (m_rare == nullptr) m_rare = std::make_unique<Rare>();
  return *m_rare;
}

void AcDbObject::setExtensionDictionary(AcDbObjectId dictionaryId) {
  // Clearing what was never set would only allocate a Rare block holding defaults.
  if (m_rare == nullptr && dictionaryId.isNull()) return;
  rareForWrite().extensionDictionary = dictionaryId;
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  m_ownerId = ownerId;
  return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const { return m_slot != nullptr ? standin::internal::database_of(m_slot) : nullptr; }

AcDbHandle AcDbObject::getHandle() const { return m_slot != nullptr ? m_slot->handle : AcDbHandle(); }

bool AcDbObject::isErased() const { return m_slot != nullptr && m_slot->erased; }

bool AcDbObject::isReadEnabled() const {
  return m_slot == nullptr || m_slot->readers > 0 || m_slot->openForWrite || m_slot->openForNotify;
}

bool AcDbObject::isWriteEnabled() const { return m_slot == nullptr || m_slot->openForWrite; }

bool AcDbObject::isNotifyEnabled() const { return m_slot != nullptr && m_slot->openForNotify; }

AcDb::OpenMode AcDbObject::openMode() const {
  if (m_slot == nullptr) return AcDb::kForWrite;
  if (m_slot->openForWrite) return AcDb::kForWrite;
  if (m_slot->readers > 0) return AcDb::kForRead;
  if (m_slot->openForNotify) return AcDb::kForNotify;
  return AcDb::kNotOpenForAnything;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
  return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}

Acad::ErrorStatus AcDbObject::close() {
  if (m_slot == nullptr) return Acad::eOk;
  if (m_slot->openForWrite) {
    end_write(this, m_slot);
    return Acad::eOk;
  }
  if (m_slot->readers > 0) {
    --m_slot->readers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_slot == nullptr || m_slot->openForWrite) return Acad::eOk;
  if (m_slot->readers == 0) return Acad::eNotOpenForRead;
  if (m_slot->readers > 1) return Acad::eHadMultipleReaders;
  m_slot->readers = 0;
  begin_write(m_slot);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (m_slot == nullptr) return Acad::eOk;
  if (!m_slot->openForWrite) return Acad::eNotOpenForWrite;
  // The write ends here, so the reactors are told now; a reader opened
  // during their calls is counted with this one.
  end_write(this, m_slot);
  ++m_slot->readers;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::addReactor(AcDbObjectReactor* reactor) {
  if (reactor == nullptr) return Acad::eNullObjectPointer;
  if (!isWriteEnabled() && !isNotifyEnabled()) return Acad::eNotOpenForWrite;
  return standin::internal::add_object_reactor(this, reactor);
}

Acad::ErrorStatus AcDbObject::removeReactor(AcDbObjectReactor* reactor) {
  if (reactor == nullptr) return Acad::eNullObjectPointer;
  if (!isWriteEnabled() && !isNotifyEnabled()) return Acad::eNotOpenForWrite;
  standin::internal::remove_object_reactor(this, reactor);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (m_slot == nullptr) return Acad::eNotInDatabase;
  if (!m_slot->openForWrite) return Acad::eNotOpenForWrite;
  // Only unerasing checks the present state; erasing an object already erased succeeds.
  if (!erasing && !m_slot->erased) return Acad::eWasNotErased;
  // Only the flag changes: the object stays in memory and open, so the caller must still close it.
  // To unerase it later, it has to be opened with openErased.
  m_slot->erased = erasing;
  return Acad::eOk;
}

resbuf* AcDbObject::xData(const ACHAR* regappName) const {
  return m_rare != nullptr ? standin::internal::copy_xdata_of(m_rare->xdata.get(), regappName) : nullptr;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
  // Every piece of extended data belongs to an application, so the chain must begin with the 1001
  // group naming one.
  if (xdata != nullptr && xdata->restype != 1001) return Acad::eInvalidInput;
  if (m_rare == nullptr && xdata == nullptr) return Acad::eOk;
  standin::UniqueResbuf& own = rareForWrite().xdata;
  // The old chain is released before the merge, so reset has nothing to free and cannot destroy
  // nodes that the merged chain may contain.
  own.reset(standin::internal::merge_xdata(own.release(), xdata));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const AcDbObjectId existing = extensionDictionary();
  // A non-null id that is no longer valid does not count as existing; a new dictionary then
  // replaces it.
  if (!existing.isNull() && existing.isValid()) return Acad::eAlreadyInDb;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNoDatabase;
  auto* dictionary = new AcDbDictionary();
  AcDbObjectId id;
  if (Acad::ErrorStatus es = db->addAcDbObject(id, dictionary); es != Acad::eOk) {
    // The database did not take the dictionary, so it is still ours to delete.
    delete dictionary;
    return es;
  }
  dictionary->setOwnerId(objectId());
  // Ends the open state left from adding; otherwise later opens of the dictionary would be
  // refused.
  dictionary->close();
  rareForWrite().extensionDictionary = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  const AcDbObjectId existing = extensionDictionary();
  if (existing.isNull()) return Acad::eOk;
  AcDbDictionary* dictionary = nullptr;
  // This fails if anyone has the dictionary open, even for read; the link is then kept.
  if (Acad::ErrorStatus es = acdbOpenObject(dictionary, existing, AcDb::kForWrite);
      es != Acad::eOk)
    return es;
  if (dictionary->numEntries() != 0) {
    dictionary->close();
    return Acad::eNotApplicable;
  }
  dictionary->erase();
  dictionary->close();
  // m_rare cannot be null here, since the non-null id above was read from it.
  m_rare->extensionDictionary = AcDbObjectId();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
  // Room for sixteen hexadecimal digits of a 64-bit handle and the terminating null.
  char handle[17];
  getHandle().getIntoAsciiBuffer(handle);
  filer->writeString(5, handle);
  const AcDbObjectId dictionary = extensionDictionary();
  // An erased dictionary is left out, so the output holds no reference to it.
  if (!dictionary.isNull() && !dictionary.isErased()) {
    filer->writeString(102, "{ACAD_XDICTIONARY");
    filer->writeObjectId(360, dictionary);
    filer->writeString(102, "}");
  }
  return filer->writeObjectId(330, m_ownerId);
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
  // The handle, owner and reactor or dictionary groups are the database's
  // to decide; they are read past.
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    const int code = rb.restype;
    if (code == 5 || code == 102 || code == 330 || code == 360 || code == -1 || code == 0) continue;
    // The first group of another kind belongs to the derived class, so it goes back for the next
    // read. For example, 5, 102, 360, 102, 330 are consumed and a following 1 is returned.
    filer->pushBackItem();
    break;
  }
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  standin::internal::ObjectSlot* slot = standin::internal::live_slot(id);
  if (slot == nullptr) return Acad::eInvalidObjectId;
  if (slot->object == nullptr) return Acad::eKeyNotFound;
  if (slot->erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      if (slot->openForWrite) return Acad::eWasOpenedForWrite;
      if (slot->readers >= kMaxReaders) return Acad::eAtMaxReaders;
      ++slot->readers;
      break;
    case AcDb::kForWrite:
      if (slot->openForWrite) return Acad::eWasOpenedForWrite;
      if (slot->openForNotify) return Acad::eWasOpenedForNotify;
      if (slot->readers > 0) return Acad::eWasOpenedForRead;
      begin_write(slot);
      break;
    case AcDb::kForNotify:
    case AcDb::kNotOpenForAnything:
      return Acad::eInvalidOpenState;
  }
  obj = slot->object.get();
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  if (name == nullptr) return Acad::eInvalidAdsName;
  // A name is trusted only when it names a slot of a live database: the
  // first word carries the database's serial (slot_blocks.h).
  AcDbObjectId named;
  named.setFromOldId(name[0]);
  if (named.slot() == nullptr) return Acad::eInvalidAdsName;
  id = named;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
  if (id.isNull()) return Acad::eNullObjectId;
  if (id.slot() == nullptr) return Acad::eInvalidObjectId;
  name[0] = id.asOldId();
  name[1] = 0;
  return Acad::eOk;
}
