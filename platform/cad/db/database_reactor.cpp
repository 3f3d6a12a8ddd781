// Database and object reactors: attaching them, and telling them of closed
// writes and of goodbyes.
#include "cad/db/database_reactor.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/internal/reactors.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/objects/object.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabaseReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectReactor, AcRxObject)

AcDbDatabaseReactor::~AcDbDatabaseReactor() = default;
void AcDbDatabaseReactor::objectAppended(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectModified(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectErased(const AcDbDatabase*, const AcDbObject*, bool) {}
void AcDbDatabaseReactor::goodbye(const AcDbDatabase*) {}

AcDbObjectReactor::~AcDbObjectReactor() = default;
void AcDbObjectReactor::modified(const AcDbObject*) {}
void AcDbObjectReactor::erased(const AcDbObject*, bool) {}
void AcDbObjectReactor::goodbye(const AcDbObject*) {}

namespace standin::internal {

std::size_t s_attachedReactors = 0;

namespace {

// The reactors of objects, out of the objects: few objects have any, and an
// object pays no memory for them.
using ObjectReactorMap = std::unordered_map<const AcDbObject*, std::vector<AcDbObjectReactor*>>;

// Never destroyed: objects may go during static destruction.
ObjectReactorMap& object_reactors() {
  static auto* map = new ObjectReactorMap();
  return *map;
}

bool is_attached(const AcDbObject* object, AcDbObjectReactor* reactor) {
  const ObjectReactorMap& map = object_reactors();
  const auto it = map.find(object);
  return it != map.end() && std::find(it->second.begin(), it->second.end(), reactor) != it->second.end();
}

bool is_attached(const AcDbDatabase* db, AcDbDatabaseReactor* reactor) {
  const std::vector<AcDbDatabaseReactor*>& reactors = db->standinReactors();
  return std::find(reactors.begin(), reactors.end(), reactor) != reactors.end();
}

// Calls f with each reactor the object has now that is still attached when
// its turn comes.
template <class F>
void each_object_reactor(const AcDbObject* object, F f) {
  const ObjectReactorMap& map = object_reactors();
  const auto it = map.find(object);
  if (it == map.end()) return;
  const std::vector<AcDbObjectReactor*> snapshot = it->second;
  for (AcDbObjectReactor* reactor : snapshot)
    if (is_attached(object, reactor)) f(reactor);
}

template <class F>
void each_database_reactor(const AcDbDatabase* db, F f) {
  if (db->standinReactors().empty()) return;
  const std::vector<AcDbDatabaseReactor*> snapshot = db->standinReactors();
  for (AcDbDatabaseReactor* reactor : snapshot)
    if (is_attached(db, reactor)) f(reactor);
}

// Drops the object's reactors without telling them.
void detach_all(const AcDbObject* object) {
  ObjectReactorMap& map = object_reactors();
  const auto it = map.find(object);
  if (it == map.end()) return;
  s_attachedReactors -= it->second.size();
  map.erase(it);
}

// Marks the object open for notify while it lives in scope, as it was
// before afterwards.
class NotifyScope {
 public:
  explicit NotifyScope(ObjectSlot* slot) : m_slot(slot), m_was(slot != nullptr && slot->openForNotify) {
    if (m_slot != nullptr) m_slot->openForNotify = true;
  }
  ~NotifyScope() {
    if (m_slot != nullptr) m_slot->openForNotify = m_was;
  }
  NotifyScope(const NotifyScope&) = delete;
  NotifyScope& operator=(const NotifyScope&) = delete;

 private:
  ObjectSlot* m_slot;
  bool m_was;
};

}  // namespace

void notify_write_closed(AcDbObject* object, ObjectSlot* slot, bool appended, bool eraseChanged) noexcept {
  const NotifyScope notifying(slot);
  const bool erased = slot->erased;
  const AcDbDatabase* db = database_of(slot);
  // A reactor that throws, or a snapshot that cannot be made, ends the
  // telling: the object is closed either way.
  try {
    each_object_reactor(object, [&](AcDbObjectReactor* reactor) {
      if (eraseChanged)
        reactor->erased(object, erased);
      else if (!appended)
        reactor->modified(object);
    });
    each_database_reactor(db, [&](AcDbDatabaseReactor* reactor) {
      if (appended) {
        reactor->objectAppended(db, object);
        if (eraseChanged && is_attached(db, reactor)) reactor->objectErased(db, object, erased);
      } else if (eraseChanged) {
        reactor->objectErased(db, object, erased);
      } else {
        reactor->objectModified(db, object);
      }
    });
  } catch (...) {
  }
}

Acad::ErrorStatus add_object_reactor(const AcDbObject* object, AcDbObjectReactor* reactor) noexcept {
  try {
    std::vector<AcDbObjectReactor*>& reactors = object_reactors()[object];
    if (std::find(reactors.begin(), reactors.end(), reactor) != reactors.end()) return Acad::eOk;
    reactors.push_back(reactor);
    ++s_attachedReactors;
    return Acad::eOk;
  } catch (...) {
    return Acad::eOutOfMemory;
  }
}

void remove_object_reactor(const AcDbObject* object, AcDbObjectReactor* reactor) noexcept {
  ObjectReactorMap& map = object_reactors();
  const auto it = map.find(object);
  if (it == map.end()) return;
  std::vector<AcDbObjectReactor*>& reactors = it->second;
  const auto found = std::find(reactors.begin(), reactors.end(), reactor);
  if (found == reactors.end()) return;
  reactors.erase(found);
  --s_attachedReactors;
  if (reactors.empty()) map.erase(it);
}

void object_goodbye(const AcDbObject* object) noexcept {
  if (object_reactors().empty()) return;
  try {
    each_object_reactor(object, [&](AcDbObjectReactor* reactor) { reactor->goodbye(object); });
  } catch (...) {
  }
  detach_all(object);
}

void database_goodbye(AcDbDatabase* db) noexcept {
  try {
    each_database_reactor(db, [&](AcDbDatabaseReactor* reactor) { reactor->goodbye(db); });
  } catch (...) {
  }
  while (!db->standinReactors().empty()) db->removeReactor(db->standinReactors().back());

  if (object_reactors().empty()) return;
  std::vector<const AcDbObject*> objects;
  try {
    for (const auto& [object, reactors] : object_reactors())
      if (object->database() == db) objects.push_back(object);
  } catch (...) {
    // Without the list, each object says goodbye from its destructor.
    return;
  }
  for (const AcDbObject* object : objects) {
    const NotifyScope notifying(object->standinSlot());
    object_goodbye(object);
  }
}

}  // namespace standin::internal

void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) {
  if (reactor == nullptr || standin::internal::is_attached(this, reactor)) return;
  try {
    m_reactors.push_back(reactor);
    ++standin::internal::s_attachedReactors;
  } catch (...) {
  }
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) {
  const auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (found == m_reactors.end()) return;
  m_reactors.erase(found);
  --standin::internal::s_attachedReactors;
}
