// How the database tells its reactors and the reactors of its objects
// (database_reactor.h), behind one test that costs nothing while no reactor
// is attached anywhere.
#pragma once

#include <cstddef>

#include "cad/base/error_status.h"

class AcDbDatabase;
class AcDbObject;
class AcDbObjectReactor;

namespace standin::internal {

struct ObjectSlot;

// Database reactors plus (object, reactor) pairs attached in the process.
extern std::size_t s_attachedReactors __attribute__((visibility("hidden")));
inline bool any_reactor_attached() { return s_attachedReactors != 0; }

// Tells the object's reactors, then its database's, what the write open
// that has just ended did; the object is open for notify meanwhile.
void notify_write_closed(AcDbObject* object, ObjectSlot* slot, bool appended, bool eraseChanged) noexcept;

// The object's reactors: added once each (eOk also when it was there), or
// removed (nothing when it was not there).
Acad::ErrorStatus add_object_reactor(const AcDbObject* object, AcDbObjectReactor* reactor) noexcept;
void remove_object_reactor(const AcDbObject* object, AcDbObjectReactor* reactor) noexcept;
// Tells the object's reactors goodbye and detaches them.
void object_goodbye(const AcDbObject* object) noexcept;
// Tells the database's reactors goodbye, then the reactors of each of its
// objects, and detaches them all; the database and its objects are whole.
void database_goodbye(AcDbDatabase* db) noexcept;

}  // namespace standin::internal
