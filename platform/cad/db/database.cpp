// The drawing database: object slots by handle, and the current drawing.
#include "cad/db/database.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "cad/db/internal/object_slot.h"
#include "cad/db/internal/reactors.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/rx/rx_class.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/object.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/db/tables/ucs_table.h"
#include "cad/db/tables/viewport_table.h"
#include "cad/ge/matrix3d.h"

namespace standin::internal {

namespace {
AcDbDatabase* s_current = nullptr;
}  // namespace

// The slots of one database and the index from handle to slot.
//
// Slots live in blocks that never move while the database lives, so an
// object's slot address stays put (slot_blocks.h says how ids find them and
// how they find that the database is gone). The blocks go with the store. Handles map to slot numbers in
// an open-addressing table (linear probing, no removal: slots are never
// freed before the database).
class SlotStore {
 public:
  explicit SlotStore(AcDbDatabase* database) : m_database(database), m_serial(next_database_serial()) {}
  ~SlotStore() {
    for (std::size_t i = 0; i < m_count; ++i) at(i)->~ObjectSlot();
    for (SlotBlockHeader* block : m_blocks) free_slot_block(block);
  }
  SlotStore(const SlotStore&) = delete;
  SlotStore& operator=(const SlotStore&) = delete;

  ObjectSlot* find(std::uint64_t handle) const {
    if (m_buckets.empty()) return nullptr;
    for (std::size_t i = bucket_of(handle);; i = (i + 1) & mask()) {
      const std::uint32_t b = m_buckets[i];
      if (b == 0) return nullptr;
      ObjectSlot* slot = at(b - 1);
      if (slot->handle.value() == handle) return slot;
    }
  }

  enum class AddResult { kAdded, kHandleInUse, kFull };
  // A new slot for the handle (one walk of the index finds a taken handle
  // and the place of a new one); slot untouched unless kAdded.
  AddResult add(AcDbHandle handle, ObjectSlot*& slot) {
    if (m_count >= kMaxSlots) return AddResult::kFull;
    if ((m_count + 1) * 4 > m_buckets.size() * 3) grow();
    std::size_t i = bucket_of(handle.value());
    for (; m_buckets[i] != 0; i = (i + 1) & mask())
      if (at(m_buckets[i] - 1)->handle == handle) return AddResult::kHandleInUse;
    if (m_count % kBlockSlots == 0 && !add_block()) return AddResult::kFull;
    slot = new (slot_at(m_blocks.back(), m_count % kBlockSlots)) ObjectSlot();
    slot->handle = handle;
    count_slot_made(m_lastNumber);
    ++m_count;
    m_buckets[i] = static_cast<std::uint32_t>(m_count);
    return AddResult::kAdded;
  }

  // Every slot, the last made first.
  template <class F>
  void for_each_backwards(F f) const {
    for (std::size_t i = m_count; i-- > 0;) f(at(i));
  }

  std::size_t size() const { return m_count; }

  // Room for `count` slots in all without growing the index.
  void reserve(std::size_t count) {
    if (count > kMaxSlots) count = kMaxSlots;
    std::size_t size = m_buckets.empty() ? 1024 : m_buckets.size();
    while (count * 4 > size * 3) size *= 2;
    if (size != m_buckets.size()) rehash(size);
  }

  // Every slot in handle order (sorted: handles need not come in order).
  std::vector<ObjectSlot*> slotsByHandle() const {
    std::vector<ObjectSlot*> slots;
    slots.reserve(m_count);
    for (std::size_t i = 0; i < m_count; ++i) slots.push_back(at(i));
    auto byHandle = [](const ObjectSlot* a, const ObjectSlot* b) { return a->handle < b->handle; };
    // Drawings are mostly read in handle order: skip the sort then.
    if (!std::is_sorted(slots.begin(), slots.end(), byHandle)) std::sort(slots.begin(), slots.end(), byHandle);
    return slots;
  }

 private:
  // Bucket values are slot numbers + 1 in 32 bits (0: empty).
  static constexpr std::size_t kMaxSlots = 0xFFFFFFFEu;

  ObjectSlot* at(std::size_t number) const { return slot_at(m_blocks[number / kBlockSlots], number % kBlockSlots); }

  std::size_t mask() const { return m_buckets.size() - 1; }
  // Handles are mostly consecutive numbers. Runs of kRun consecutive
  // handles keep to consecutive buckets (one cache line), and the runs are
  // spread by Fibonacci hashing, so that a drawing read in handle order
  // touches the index in order while no handle pattern piles up more than
  // a run's length of collisions.
  static constexpr unsigned kRunBits = 4;
  std::size_t bucket_of(std::uint64_t handle) const {
    const std::uint64_t run = ((handle >> kRunBits) * 0x9E3779B97F4A7C15ull) >> (m_shift + kRunBits);
    return static_cast<std::size_t>((run << kRunBits) | (handle & ((1u << kRunBits) - 1)));
  }

  void insert(std::uint64_t handle, std::uint32_t value) {
    std::size_t i = bucket_of(handle);
    while (m_buckets[i] != 0) i = (i + 1) & mask();
    m_buckets[i] = value;
  }

  void grow() { rehash(m_buckets.empty() ? 1024 : m_buckets.size() * 2); }

  void rehash(std::size_t size) {
    m_buckets.assign(size, 0);
    m_shift = 64 - std::countr_zero(size);
    for (std::size_t n = 0; n < m_count; ++n) insert(at(n)->handle.value(), static_cast<std::uint32_t>(n + 1));
  }

  // False when the process has no block left to give.
  bool add_block() {
    m_blocks.reserve(m_blocks.size() + 1);
    SlotBlockHeader* block = make_slot_block(m_database, m_serial);
    if (block == nullptr) return false;
    m_blocks.push_back(block);
    m_lastNumber = number_of(block);
    return true;
  }

  AcDbDatabase* m_database;
  std::uint32_t m_serial;
  std::vector<SlotBlockHeader*> m_blocks;
  std::uint32_t m_lastNumber = 0;  // of the last block
  std::size_t m_count = 0;
  std::vector<std::uint32_t> m_buckets;
  int m_shift = 64;
};

}  // namespace standin::internal

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool)
    : m_store(std::make_unique<standin::internal::SlotStore>(this)) {
  if (buildDefaultDrawing) standinEnsureDefaults();
}

AcDbDatabase::~AcDbDatabase() {
  standin::internal::database_goodbye(this);
  if (standin::internal::s_current == this) standin::internal::s_current = nullptr;
  // Every object goes before any slot: objects may refer to each other
  // while they go. None is open by then. The last made goes first, so that
  // the pool's free lists hand the memory out again in address order.
  m_store->for_each_backwards([](standin::internal::ObjectSlot* slot) { slot->object.reset(); });
  // The slots go with their blocks; the ids name nothing from here on.
  m_store.reset();
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
  while (m_store->find(m_nextHandle) != nullptr) ++m_nextHandle;
  return addAcDbObjectWithHandle(id, object, AcDbHandle(m_nextHandle));
}

Acad::ErrorStatus AcDbDatabase::addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object,
                                                        AcDbHandle handle) {
  if (object == nullptr) return Acad::eNullObjectPointer;
  if (object->standinSlot() != nullptr) return Acad::eAlreadyInDb;
  if (handle.isNull()) return Acad::eInvalidInput;
  standin::internal::ObjectSlot* slot = nullptr;
  switch (m_store->add(handle, slot)) {
    case standin::internal::SlotStore::AddResult::kAdded:
      break;
    case standin::internal::SlotStore::AddResult::kHandleInUse:
      return Acad::eDuplicateKey;
    case standin::internal::SlotStore::AddResult::kFull:
      return Acad::eOutOfMemory;
  }
  if (handle.value() >= m_nextHandle) m_nextHandle = handle.value() + 1;
  slot->object.reset(object);
  slot->openForWrite = true;
  slot->isNew = true;
  object->standinAttach(slot);
  id = AcDbObjectId(slot);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool,
                                                const AcDbHandle& handle) const {
  standin::internal::ObjectSlot* slot = m_store->find(handle.value());
  if (slot == nullptr) return Acad::eKeyNotFound;
  id = AcDbObjectId(slot);
  return Acad::eOk;
}

bool AcDbDatabase::isValidOldId(std::intptr_t oldId) const {
  const standin::internal::ObjectSlot* slot = standin::internal::slot_of_value(static_cast<std::uint64_t>(oldId));
  return slot != nullptr && standin::internal::database_of(slot) == this;
}

std::size_t AcDbDatabase::numObjects() const { return m_store->size(); }

std::vector<AcDbObjectId> AcDbDatabase::objectIds() const {
  std::vector<AcDbObjectId> ids;
  ids.reserve(m_store->size());
  for (standin::internal::ObjectSlot* slot : m_store->slotsByHandle()) ids.emplace_back(slot);
  return ids;
}

namespace {

// Adds a new object owned by owner and closes it; its id.
AcDbObjectId add_closed(AcDbDatabase& db, AcDbObject* object, AcDbObjectId owner) {
  AcDbObjectId id;
  if (db.addAcDbObject(id, object) != Acad::eOk) {
    delete object;
    return AcDbObjectId();
  }
  object->setOwnerId(owner);
  object->close();
  return id;
}

// The table at id, or a new one made and recorded there.
template <class Table>
AcDbObjectId ensure_table(AcDbDatabase& db, AcDbObjectId& id) {
  if (id.isNull()) id = add_closed(db, new Table(), AcDbObjectId());
  return id;
}

// The record named name of the table, or a new one made by make.
template <class Table, class Record, class Make>
AcDbObjectId ensure_record(AcDbObjectId tableId, const char* name, Make make) {
  Table* table = nullptr;
  if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    Record* record = new Record();
    record->standinSetName(name);
    make(*record);
    if (table->add(id, record) == Acad::eOk)
      record->close();
    else
      delete record;
  }
  table->close();
  return id;
}

}  // namespace

void AcDbDatabase::standinReserveObjects(std::size_t count) { m_store->reserve(count); }

void AcDbDatabase::standinEnsureDefaults() {
  ensure_table<AcDbBlockTable>(*this, m_blockTable);
  ensure_table<AcDbLayerTable>(*this, m_layerTable);
  ensure_table<AcDbLinetypeTable>(*this, m_linetypeTable);
  ensure_table<AcDbTextStyleTable>(*this, m_textStyleTable);
  ensure_table<AcDbDimStyleTable>(*this, m_dimStyleTable);
  ensure_table<AcDbUCSTable>(*this, m_ucsTable);
  ensure_table<AcDbRegAppTable>(*this, m_regAppTable);
  ensure_table<AcDbViewportTable>(*this, m_viewportTable);
  ensure_table<AcDbViewTable>(*this, m_viewTable);
  if (m_namedObjects.isNull()) m_namedObjects = add_closed(*this, new AcDbDictionary(), AcDbObjectId());

  auto none = [](auto&) {};
  m_byBlockLinetype = ensure_record<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_linetypeTable, "ByBlock", none);
  m_byLayerLinetype = ensure_record<AcDbLinetypeTable, AcDbLinetypeTableRecord>(m_linetypeTable, "ByLayer", none);
  m_continuousLinetype = ensure_record<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
      m_linetypeTable, "Continuous", [](AcDbLinetypeTableRecord& r) { r.setComments("Solid line"); });
  m_layerZero = ensure_record<AcDbLayerTable, AcDbLayerTableRecord>(m_layerTable, "0", none);
  const AcDbObjectId standardText =
      ensure_record<AcDbTextStyleTable, AcDbTextStyleTableRecord>(m_textStyleTable, "Standard", none);
  const AcDbObjectId standardDim =
      ensure_record<AcDbDimStyleTable, AcDbDimStyleTableRecord>(m_dimStyleTable, "Standard", none);
  ensure_record<AcDbRegAppTable, AcDbRegAppTableRecord>(m_regAppTable, "ACAD", none);
  ensure_record<AcDbViewportTable, AcDbViewportTableRecord>(m_viewportTable, "*Active", none);
  m_modelSpace = ensure_record<AcDbBlockTable, AcDbBlockTableRecord>(m_blockTable, ACDB_MODEL_SPACE, none);
  m_paperSpace = ensure_record<AcDbBlockTable, AcDbBlockTableRecord>(m_blockTable, ACDB_PAPER_SPACE, none);

  AcDbDictionary* nod = nullptr;
  if (acdbOpenObject(nod, m_namedObjects, AcDb::kForWrite) == Acad::eOk) {
    if (!nod->has("ACAD_GROUP")) {
      AcDbObjectId groups;
      auto* dictionary = new AcDbDictionary();
      if (nod->setAt("ACAD_GROUP", dictionary, groups) == Acad::eOk)
        dictionary->close();
      else
        delete dictionary;
    }
    nod->close();
  }

  if (m_clayer.isNull() || !m_clayer.isValid()) m_clayer = m_layerZero;
  if (m_celtype.isNull() || !m_celtype.isValid()) m_celtype = m_byLayerLinetype;
  if (m_textstyle.isNull() || !m_textstyle.isValid()) m_textstyle = standardText;
  if (m_dimstyle.isNull() || !m_dimstyle.isValid()) m_dimstyle = standardDim;
}

void AcDbDatabase::standinSetTableIds(AcDbObjectId blocks, AcDbObjectId layers, AcDbObjectId linetypes,
                                      AcDbObjectId textStyles, AcDbObjectId dimStyles, AcDbObjectId ucss,
                                      AcDbObjectId regApps, AcDbObjectId viewports, AcDbObjectId views,
                                      AcDbObjectId namedObjects) {
  m_blockTable = blocks;
  m_layerTable = layers;
  m_linetypeTable = linetypes;
  m_textStyleTable = textStyles;
  m_dimStyleTable = dimStyles;
  m_ucsTable = ucss;
  m_regAppTable = regApps;
  m_viewportTable = viewports;
  m_viewTable = views;
  m_namedObjects = namedObjects;
}

namespace {
template <class T>
Acad::ErrorStatus open_table(AcDbObjectId id, T*& table, AcDb::OpenMode mode) {
  return acdbOpenObject(table, id, mode);
}

// True when id names a live record of the class in the table tableId.
bool is_record_of(AcDbObjectId id, AcDbObjectId tableId, AcRxClass* recordClass) {
  if (id.isNull() || !id.isValid() || id.isErased()) return false;
  AcRxClass* c = id.objectClass();
  if (c == nullptr || !c->isDerivedFrom(recordClass)) return false;
  return id.slot()->object->ownerId() == tableId;
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return open_table(m_blockTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return open_table(m_layerTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return open_table(m_linetypeTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return open_table(m_textStyleTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return open_table(m_dimStyleTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return open_table(m_ucsTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return open_table(m_regAppTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return open_table(m_viewportTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbViewTable*& t, AcDb::OpenMode m) { return open_table(m_viewTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  return open_table(m_namedObjects, d, m);
}

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  if (!is_record_of(id, m_layerTable, AcDbLayerTableRecord::desc())) return Acad::eWrongObjectType;
  m_clayer = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  if (!is_record_of(id, m_linetypeTable, AcDbLinetypeTableRecord::desc())) return Acad::eWrongObjectType;
  m_celtype = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  if (!is_record_of(id, m_textStyleTable, AcDbTextStyleTableRecord::desc())) return Acad::eWrongObjectType;
  m_textstyle = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId id) {
  if (!is_record_of(id, m_dimStyleTable, AcDbDimStyleTableRecord::desc())) return Acad::eWrongObjectType;
  m_dimstyle = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setCurrentSpaceId(AcDbObjectId id) {
  if (!is_record_of(id, m_blockTable, AcDbBlockTableRecord::desc())) return Acad::eWrongObjectType;
  m_currentSpace = id;
  return Acad::eOk;
}

bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* db) {
  if (db == nullptr) db = acdbCurDwg();
  if (db == nullptr) return false;
  const DrawingVariables& v = db->variables();
  const AcGePoint3d origin(v.ucsorg().x, v.ucsorg().y, v.ucsorg().z);
  const AcGeVector3d x(v.ucsxdir().x, v.ucsxdir().y, v.ucsxdir().z);
  const AcGeVector3d y(v.ucsydir().x, v.ucsydir().y, v.ucsydir().z);
  mat.setCoordSystem(origin, x, y, x.crossProduct(y));
  return true;
}

AcDbDatabase* acdbCurDwg() { return standin::internal::s_current; }

void standin::setCurrentDatabase(AcDbDatabase* db) { standin::internal::s_current = db; }

Adesk::Int16 AcDbDatabase::pdmode() const { return m_variables.pdmode(); }

Acad::ErrorStatus AcDbDatabase::setPdmode(Adesk::Int16 mode) { return m_variables.setPdmode(mode); }
